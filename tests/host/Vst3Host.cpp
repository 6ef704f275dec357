#include "Vst3Host.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <algorithm>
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

// A growing block of memory as the stream a host saves to and loads from.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class MemoryStream : public IBStream
{
public:
    MemoryStream() = default;
    explicit MemoryStream (const std::vector<std::uint8_t>& contents) : bytes (contents) {}

    tresult PLUGIN_API queryInterface (const TUID asked, void** obj) override { return answer (this, asked, IBStream_iid, obj); }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const auto n = numBytes <= 0 ? 0 : (int32) std::min<std::size_t> ((std::size_t) numBytes, bytes.size() - at);
        if (n > 0)
            std::memcpy (buffer, bytes.data() + at, (std::size_t) n);
        at += (std::size_t) n;
        if (numBytesRead != nullptr)
            *numBytesRead = n;
        return kResultOk;
    }
    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        if (numBytes < 0)
            return kInvalidArgument;
        if (at + (std::size_t) numBytes > bytes.size())
            bytes.resize (at + (std::size_t) numBytes);
        std::memcpy (bytes.data() + at, buffer, (std::size_t) numBytes);
        at += (std::size_t) numBytes;
        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;
        return kResultOk;
    }
    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
    {
        const auto from = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? (int64) at : (int64) bytes.size();
        if (from + pos < 0 || from + pos > (int64) bytes.size())
            return kResultFalse;
        at = (std::size_t) (from + pos);
        if (result != nullptr)
            *result = (int64) at;
        return kResultOk;
    }
    tresult PLUGIN_API tell (int64* pos) override
    {
        if (pos == nullptr)
            return kInvalidArgument;
        *pos = (int64) at;
        return kResultOk;
    }

    const std::vector<std::uint8_t>& contents() const noexcept { return bytes; }

private:
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
};
#pragma GCC diagnostic pop

std::string ascii (const Vst::TChar* text)
{
    std::string result;
    for (; *text != 0; ++text)
        result += *text < 0x80 ? (char) *text : '?';
    return result;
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
    auto* factory = madeBy = host.factory();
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

std::vector<std::uint8_t> Vst3Host::Instance::save()
{
    MemoryStream stream;
    return component->getState (&stream) == kResultOk ? stream.contents() : std::vector<std::uint8_t> {};
}

bool Vst3Host::Instance::load (const std::vector<std::uint8_t>& bytes)
{
    MemoryStream stream (bytes);
    return component->setState (&stream) == kResultOk;
}

Vst3Host::Controller::Controller (Instance& instance)
{
    TUID controllerClass {};
    if (instance.component == nullptr || instance.madeBy == nullptr || instance.component->getControllerClassId (controllerClass) != kResultOk)
        return;
    void* made = nullptr;
    if (instance.madeBy->createInstance (controllerClass, Vst::IEditController_iid, &made) != kResultOk || made == nullptr)
        return;
    auto* edit = static_cast<Vst::IEditController*> (made);
    if (edit->initialize (nullptr) != kResultOk)
    {
        edit->release();
        return;
    }
    controller = edit;
    if (controller->queryInterface (Vst::IConnectionPoint_iid, &made) == kResultOk)
        controllerSide = static_cast<Vst::IConnectionPoint*> (made);
    if (instance.component->queryInterface (Vst::IConnectionPoint_iid, &made) == kResultOk)
        componentSide = static_cast<Vst::IConnectionPoint*> (made);
    if (controllerSide != nullptr && componentSide != nullptr)
    {
        componentSide->connect (controllerSide);
        controllerSide->connect (componentSide);
    }
    setComponentState (instance.save());
}

Vst3Host::Controller::~Controller()
{
    if (controllerSide != nullptr && componentSide != nullptr)
    {
        controllerSide->disconnect (componentSide);
        componentSide->disconnect (controllerSide);
    }
    if (controllerSide != nullptr)
        controllerSide->release();
    if (componentSide != nullptr)
        componentSide->release();
    if (controller != nullptr)
    {
        controller->terminate();
        controller->release();
    }
}

std::optional<Vst3Host::Controller::Parameter> Vst3Host::Controller::parameter (const std::string& id) const
{
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        if (controller->getParameterInfo (i, info) == kResultOk && info.id == idOf (id))
            return Parameter { ascii (info.title), ascii (info.units), info.stepCount, info.defaultNormalizedValue, info.flags };
    }
    return std::nullopt;
}

std::string Vst3Host::Controller::text (const std::string& id, double normalised) const
{
    Vst::String128 text {};
    return controller->getParamStringByValue (idOf (id), normalised, text) == kResultOk ? ascii (text) : std::string();
}

std::optional<double> Vst3Host::Controller::normalised (const std::string& id, const std::string& text) const
{
    std::vector<Vst::TChar> wide (text.begin(), text.end());
    wide.push_back (0);
    Vst::ParamValue value = 0;
    if (controller->getParamValueByString (idOf (id), wide.data(), value) != kResultOk)
        return std::nullopt;
    return value;
}

double Vst3Host::Controller::get (const std::string& id) const { return controller->getParamNormalized (idOf (id)); }

bool Vst3Host::Controller::setComponentState (const std::vector<std::uint8_t>& bytes)
{
    MemoryStream stream (bytes);
    return controller->setComponentState (&stream) == kResultOk;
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
