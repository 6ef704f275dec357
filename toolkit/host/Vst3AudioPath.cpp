#include "Vst3AudioPath.h"

#include <algorithm>

namespace qf
{
using namespace Steinberg;

namespace
{
// Past these, the wrapper's own path (JUCE's buffers hold this many without allocating).
constexpr int kMostChannels = 8;

// The host's channels of a bus that has exactly `channels`, none missing; null otherwise.
float* const* busChannels (const Vst::AudioBusBuffers* buses, int32 count, int channels) noexcept
{
    if (buses == nullptr || count < 1 || buses[0].numChannels != channels || buses[0].channelBuffers32 == nullptr)
        return nullptr;
    float* const* list = buses[0].channelBuffers32;
    return std::all_of (list, list + channels, [] (const float* c) { return c != nullptr; }) ? list : nullptr;
}

template <typename Sample>
void clear (Sample* const* channels, int32 count, int32 numSamples) noexcept
{
    for (int32 c = 0; channels != nullptr && c < count; ++c)
        if (Sample* channel = channels[c])
            std::fill (channel, channel + numSamples, Sample {});
}

void clearOutputs (Vst::ProcessData& data) noexcept
{
    for (int32 b = 0; data.outputs != nullptr && b < data.numOutputs; ++b)
    {
        const auto& bus = data.outputs[b];
        if (data.symbolicSampleSize == Vst::kSample64)
            clear (bus.channelBuffers64, bus.numChannels, data.numSamples);
        else
            clear (bus.channelBuffers32, bus.numChannels, data.numSamples);
    }
}
} // namespace

Vst3AudioPath::Vst3AudioPath (juce::AudioProcessor& p) : processor (p) { midi.ensureSize (256); }

int32_t Vst3AudioPath::query (const TUID asked, void** obj)
{
    *obj = nullptr;
    if (! FUnknownPrivate::iidEqual (asked, Vst::IAudioProcessor_iid))
        return kNoInterface;
    // The wrapper's component makes itself the processor's play head.
    if (wrapper == nullptr)
        wrapper = dynamic_cast<Vst::IAudioProcessor*> (processor.getPlayHead());
    if (wrapper == nullptr || processor.getBypassParameter() == nullptr)
        return kNoInterface;
    addRef();
    *obj = static_cast<Vst::IAudioProcessor*> (this);
    return kResultOk;
}

tresult PLUGIN_API Vst3AudioPath::queryInterface (const TUID asked, void** obj) { return wrapper->queryInterface (asked, obj); }
uint32 PLUGIN_API Vst3AudioPath::addRef() { return wrapper->addRef(); }
// The last reference deletes the wrapper, the processor and this path with them.
uint32 PLUGIN_API Vst3AudioPath::release() { return wrapper->release(); }

tresult PLUGIN_API Vst3AudioPath::setBusArrangements (Vst::SpeakerArrangement* ins, int32 numIns, Vst::SpeakerArrangement* outs, int32 numOuts)
{
    const auto result = wrapper->setBusArrangements (ins, numIns, outs, numOuts);
    prepare();
    return result;
}

tresult PLUGIN_API Vst3AudioPath::getBusArrangement (Vst::BusDirection dir, int32 index, Vst::SpeakerArrangement& arrangement)
{
    return wrapper->getBusArrangement (dir, index, arrangement);
}

tresult PLUGIN_API Vst3AudioPath::canProcessSampleSize (int32 size) { return wrapper->canProcessSampleSize (size); }
uint32 PLUGIN_API Vst3AudioPath::getLatencySamples() { return wrapper->getLatencySamples(); }
tresult PLUGIN_API Vst3AudioPath::setProcessing (TBool state) { return wrapper->setProcessing (state); }
uint32 PLUGIN_API Vst3AudioPath::getTailSamples() { return wrapper->getTailSamples(); }

tresult PLUGIN_API Vst3AudioPath::setupProcessing (Vst::ProcessSetup& setup)
{
    const auto result = wrapper->setupProcessing (setup);
    if (result == kResultOk)
    {
        sampleSize = setup.symbolicSampleSize;
        maxBlock = std::max (1, (int) setup.maxSamplesPerBlock);
        prepare();
    }
    return result;
}

void Vst3AudioPath::prepare()
{
    if (maxBlock > 0)
        inputs.prepare (std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), maxBlock);
}

bool Vst3AudioPath::takesOver (const Vst::ProcessData& data) const noexcept
{
    return maxBlock > 0 && sampleSize == Vst::kSample32 && data.symbolicSampleSize == Vst::kSample32
        && ! processor.isUsingDoublePrecision() && processor.getBusCount (true) <= 1 && processor.getBusCount (false) == 1
        && processor.getTotalNumInputChannels() <= processor.getTotalNumOutputChannels()
        && processor.getTotalNumOutputChannels() <= std::min (kMostChannels, inputs.maxChannels());
}

tresult PLUGIN_API Vst3AudioPath::process (Vst::ProcessData& data)
{
    if (takesOver (data))
    {
        giveWhatIsNotAudio (data);
        if (data.numSamples > 0)
            processAudio (data);
        return kResultTrue;
    }
    // The wrapper copies a block into buffers as long as the block it prepared them and the
    // processor for: the processor's block size.
    const int longest = processor.getBlockSize();
    if (data.numSamples <= longest)
        return wrapper->process (data);
    return processInPieces (data, longest);
}

void Vst3AudioPath::giveWhatIsNotAudio (Vst::ProcessData& data) noexcept
{
    Vst::ProcessData changes = data;
    changes.numSamples = changes.numInputs = changes.numOutputs = 0;
    changes.inputs = changes.outputs = nullptr;
    wrapper->process (changes);
}

tresult Vst3AudioPath::processInPieces (Vst::ProcessData& data, int longest) noexcept
{
    giveWhatIsNotAudio (data);
    // Pieces in another sample size than set up, or past the room for them, would not be
    // what the wrapper reads: silence instead.
    if (longest < 1 || data.symbolicSampleSize != sampleSize || ! pieces.holds (data))
    {
        clearOutputs (data);
        return kResultTrue;
    }
    for (int32 start = 0; start < data.numSamples; start += longest)
        if (const auto result = wrapper->process (pieces.of (data, start, std::min (longest, data.numSamples - start))); result != kResultTrue)
            return result;
    return kResultTrue;
}

void Vst3AudioPath::processAudio (Vst::ProcessData& data) noexcept
{
    const int numIn = processor.getTotalNumInputChannels(), numOut = processor.getTotalNumOutputChannels();
    float* const* out = busChannels (data.outputs, data.numOutputs, numOut);
    // Buses other than the processor's layout: silence, as the wrapper gives.
    if (out == nullptr)
    {
        clearOutputs (data);
        return;
    }
    float* const* in = busChannels (data.inputs, data.numInputs, numIn);

    processor.setNonRealtime (data.processMode == Vst::kOffline);
    // The processor's own lock against suspendProcessing(), as the wrapper takes it.
    const juce::ScopedLock lock (processor.getCallbackLock());
    for (int start = 0; start < data.numSamples;)
    {
        const int piece = std::min (data.numSamples - start, maxBlock);
        const float* pieceIn[kMostChannels] {};
        float* pieceOut[kMostChannels] {};
        for (int c = 0; c < numOut; ++c)
        {
            pieceIn[c] = in != nullptr && c < numIn ? in[c] + start : nullptr;
            pieceOut[c] = out[c] + start;
        }
        inputs.copy (pieceIn, pieceOut, numOut, piece);
        juce::AudioBuffer<float> buffer (pieceOut, numOut, piece);
        if (processor.isSuspended())
            buffer.clear();
        else
            processor.processBlock (buffer, midi);
        midi.clear();
        start += piece;
    }
}
} // namespace qf
