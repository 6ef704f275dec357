#pragma once

#include "InputsToOutputs.h"
#include "Vst3BlockPiece.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/vst/ivstaudioprocessor.h>

namespace qf
{
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

// The IAudioProcessor a VST3 host is given for a processor in JUCE's VST3 wrapper, in
// front of the wrapper's own. That one copies the host's block into buffers as long as
// the longest block set up, whatever the block's length: a host sending a longer one
// writes past them. JUCE 7's also copies each input bus's channel map into a new vector
// on every block (an allocation and a release on the host's audio thread).
//
// Every call but process() goes to the wrapper's, found as the processor's play head
// (the wrapper's component makes itself that, in JUCE 7 and 8; JUCE offers no other way
// to it). process() gives the wrapper what is not audio (the parameter changes and the
// context, as a host's flush does), then copies the host's inputs into its outputs and
// processes them there, in pieces no longer than set up, as the wrapper would for one
// main bus each way. A block it does not take over goes to the wrapper, and in pieces as
// long as the wrapper prepared for when it is longer. For a processor without MIDI. Lives
// as long as its processor; its references are the wrapper's. (A debug build of JUCE
// asserts once per query that a client hands out an interface JUCE has too; that is this
// one, on purpose.)
class Vst3AudioPath final : public Steinberg::Vst::IAudioProcessor
{
public:
    explicit Vst3AudioPath (juce::AudioProcessor& processor);

    // For VST3ClientExtensions::queryIAudioProcessor: this path as the IAudioProcessor,
    // while the processor sits in JUCE's wrapper and has a bypass parameter of its own;
    // nothing otherwise, and the wrapper's own is used. Message thread.
    int32_t query (const Steinberg::TUID asked, void** obj);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID asked, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    Steinberg::tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                                      Steinberg::Vst::SpeakerArrangement* outputs, Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API getBusArrangement (Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                                     Steinberg::Vst::SpeakerArrangement& arrangement) override;
    Steinberg::tresult PLUGIN_API canProcessSampleSize (Steinberg::int32 symbolicSampleSize) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing (Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

private:
    // Room for the block set up and the processor's channels. Message thread.
    void prepare();
    // Whether process() can take the block over from the wrapper.
    bool takesOver (const Steinberg::Vst::ProcessData& data) const noexcept;
    // The block's parameter changes, context and events to the wrapper, without its audio.
    void giveWhatIsNotAudio (Steinberg::Vst::ProcessData& data) noexcept;
    void processAudio (Steinberg::Vst::ProcessData& data) noexcept;
    // A block the wrapper's own path takes, longer than it prepared for: in pieces of the
    // longest it holds.
    Steinberg::tresult processInPieces (Steinberg::Vst::ProcessData& data, int longest) noexcept;

    juce::AudioProcessor& processor;
    Steinberg::Vst::IAudioProcessor* wrapper = nullptr;
    Steinberg::int32 sampleSize = Steinberg::Vst::kSample32;
    int maxBlock = 0; // 0 until the host sets up processing
    InputsToOutputs inputs;
    Vst3BlockPiece pieces;
    juce::MidiBuffer midi;

    JUCE_DECLARE_NON_COPYABLE (Vst3AudioPath)
};

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
} // namespace qf
