#include "Vst3Host.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

using namespace Steinberg;

namespace
{
bool sameIid (const TUID a, const TUID b) { return std::memcmp (a, b, sizeof (TUID)) == 0; }

// The interface itself or FUnknown; anything else is not there.
template <typename Interface>
tresult answer (Interface* self, const TUID asked, const TUID own, void** obj)
{
    if (sameIid (asked, own) || sameIid (asked, FUnknown_iid))
    {
        *obj = self;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}
} // namespace

Vst3Host::Vst3Host (const std::string& bundle)
{
    char* real = realpath (bundle.c_str(), nullptr);
    const std::string folder = real != nullptr ? real : bundle;
    std::free (real);
    const auto name = folder.substr (folder.find_last_of ('/') + 1);
    const auto library = folder + "/Contents/x86_64-linux/" + name.substr (0, name.size() - 5) + ".so";
    module = dlopen (library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
    {
        problem = library + ": " + dlerror();
        return;
    }
    auto enter = reinterpret_cast<bool (*) (void*)> (dlsym (module, "ModuleEntry"));
    leave = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit"));
    auto getFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (module, "GetPluginFactory"));
    if (enter == nullptr || leave == nullptr || getFactory == nullptr || ! enter (module))
    {
        leave = nullptr;
        problem = library + ": not a VST3 module";
        return;
    }
    pluginFactory = getFactory();
    if (pluginFactory == nullptr)
        problem = library + ": no factory";
}

Vst3Host::~Vst3Host()
{
    if (pluginFactory != nullptr)
        pluginFactory->release();
    if (leave != nullptr)
        leave();
    if (module != nullptr)
        dlclose (module);
}

Vst::ParamID Vst3Host::idOf (const std::string& parameterId)
{
    // JUCE's String::hashCode, kept positive (the wrapper's choice for Studio One).
    std::uint32_t hash = 0;
    for (const char c : parameterId)
        hash = 31u * hash + (std::uint8_t) c;
    return hash & 0x7fffffffu;
}

Vst3Host::Instance::Instance (Vst3Host& host)
{
    auto* factory = host.factory();
    if (factory == nullptr)
        return;
    for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
    {
        PClassInfo info {};
        if (factory->getClassInfo (i, &info) != kResultOk || std::strcmp (info.category, kVstAudioEffectClass) != 0)
            continue;
        void* made = nullptr;
        if (factory->createInstance (info.cid, Vst::IComponent_iid, &made) == kResultOk && made != nullptr)
            component = static_cast<Vst::IComponent*> (made);
    }
    if (component == nullptr || component->initialize (nullptr) != kResultOk)
        return;
    void* audio = nullptr;
    if (component->queryInterface (Vst::IAudioProcessor_iid, &audio) != kResultOk || audio == nullptr)
        return;
    processor = static_cast<Vst::IAudioProcessor*> (audio);
    Vst::SpeakerArrangement in = Vst::SpeakerArr::kStereo, out = Vst::SpeakerArr::kStereo;
    processor->setBusArrangements (&in, 1, &out, 1);
    component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
}

Vst3Host::Instance::~Instance()
{
    if (processor != nullptr)
    {
        stop();
        processor->release();
    }
    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
}

bool Vst3Host::Instance::start (double sampleRate, int32 maxSamplesPerBlock)
{
    stop();
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxSamplesPerBlock, sampleRate };
    if (processor->setupProcessing (setup) != kResultOk || component->setActive (true) != kResultOk)
        return false;
    active = true;
    processing = processor->setProcessing (true) == kResultOk;
    rate = sampleRate;
    return processing;
}

void Vst3Host::Instance::pause()
{
    processor->setProcessing (false);
    processor->setProcessing (true);
}

void Vst3Host::Instance::stop()
{
    if (processing)
        processor->setProcessing (false);
    if (active)
        component->setActive (false);
    processing = active = false;
}

void Vst3Host::Instance::set (const std::string& id, double normalised, int32 offset)
{
    int32 index = 0;
    if (auto* queue = changesIn.addParameterData (idOf (id), index))
        queue->addPoint (offset, normalised, index);
}

tresult Vst3Host::Instance::process (float* left, float* right, int32 frames)
{
    float* channels[] = { left, right };
    return process (channels, channels, frames);
}

tresult Vst3Host::Instance::process (const float* const* in, float* const* out, int32 frames)
{
    Vst::AudioBusBuffers inputs, outputs;
    inputs.numChannels = outputs.numChannels = 2;
    inputs.channelBuffers32 = const_cast<float**> (in);
    outputs.channelBuffers32 = const_cast<float**> (out);

    context = {};
    context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid;
    context.sampleRate = rate;
    context.projectTimeSamples = position;
    context.tempo = 120.0;
    context.timeSigNumerator = context.timeSigDenominator = 4;

    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inputs;
    data.outputs = &outputs;
    data.inputParameterChanges = &changesIn;
    data.outputParameterChanges = &changesOut;
    data.processContext = &context;
    changesOut.clear();
    const auto result = processor->process (data);
    changesIn.clear();
    position += frames;
    return result;
}

tresult Vst3Host::Instance::Queue::queryInterface (const TUID asked, void** obj)
{
    return answer (this, asked, Vst::IParamValueQueue_iid, obj);
}

tresult Vst3Host::Instance::Queue::getPoint (int32 index, int32& offset, Vst::ParamValue& value)
{
    if (index < 0 || index >= count)
        return kResultFalse;
    offset = points[(size_t) index].first;
    value = points[(size_t) index].second;
    return kResultOk;
}

tresult Vst3Host::Instance::Queue::addPoint (int32 offset, Vst::ParamValue value, int32& index)
{
    if (count == kMaxPoints)
        return kResultFalse;
    index = count++;
    points[(size_t) index] = { offset, value };
    return kResultOk;
}

tresult Vst3Host::Instance::Changes::queryInterface (const TUID asked, void** obj)
{
    return answer (this, asked, Vst::IParameterChanges_iid, obj);
}

Vst::IParamValueQueue* Vst3Host::Instance::Changes::getParameterData (int32 index)
{
    return index >= 0 && index < count ? &queues[(size_t) index] : nullptr;
}

Vst::IParamValueQueue* Vst3Host::Instance::Changes::addParameterData (const Vst::ParamID& id, int32& index)
{
    for (index = 0; index < count; ++index)
        if (queues[(size_t) index].id == id)
            return &queues[(size_t) index];
    if (count == kMaxQueues)
        return nullptr;
    index = count++;
    queues[(size_t) index].id = id;
    queues[(size_t) index].count = 0;
    return &queues[(size_t) index];
}
