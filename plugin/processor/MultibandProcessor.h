#pragma once

#include "CompareSlots.h"
#include "EditHistory.h"
#include "ListeningMeters.h"
#include "MultibandEngine.h"
#include "ParameterTable.h"
#include "PublishedValues.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

namespace qf
{
class GainReductionInfo;
class Vst3AudioPath;
}

// The plug-in's processor: wires the parameters, the saved state and the buses to
// the plain DSP engine, and publishes the engine's meters for the views.
//
// The processor is the VST3 client extensions JUCE's wrapper asks (JUCE 7's casts the
// processor to them; JUCE 8's asks getVST3ClientExtensions()), and hands the calls to its
// gain-reduction extension and its VST3 audio path.
class MultibandProcessor : public juce::AudioProcessor,
                           public juce::VST3ClientExtensions
{
public:
    // Makes the window for a processor. The plug-in formats supply it; the processor itself
    // knows nothing of the window, so tools and tests can run it without one.
    using EditorFactory = std::function<juce::AudioProcessorEditor* (MultibandProcessor&)>;

    explicit MultibandProcessor (EditorFactory editorFactory = {});
    ~MultibandProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    // After prepareToPlay(), on the audio thread: the next block starts from silence at
    // the current settings, as the first block after prepareToPlay() does, and the
    // listening meters start again. Never allocates.
    void restart() noexcept;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    // True when the processor was given a window to make.
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // What JUCE 8's wrapper asks for: the processor itself, as JUCE 7's finds it.
#if JUCE_MAJOR_VERSION >= 8
    juce::VST3ClientExtensions* getVST3ClientExtensions() override;
#else
    juce::VST3ClientExtensions* getVST3ClientExtensions();
#endif
    int32_t queryIEditController (const Steinberg::TUID iid, void** obj) override;
    // The VST3's audio path is our own, in front of JUCE's wrapper's.
    int32_t queryIAudioProcessor (const Steinberg::TUID iid, void** obj) override;
    void setIComponentHandler (Steinberg::FUnknown* handler) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    // The host's own bypass switch drives "bypass", so it glides instead of clicking.
    juce::AudioProcessorParameter* getBypassParameter() const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout layout();

    // The current parameter values, read once through the cached pointers, with the
    // choices read as the engine takes them. Any thread, no allocation.
    EngineParameters readParameters() const noexcept;

    // Largest band gain reduction in positive dB, 0 while globally bypassed: what hosts
    // are told. Any thread.
    float hostGainReductionDb() const noexcept;

    // Meters, analyser ring and crossovers as the engine last published them. Any thread.
    const PublishedValues& published() const noexcept { return publishedValues; }

    // Loudness in and out, true peak, and the match for a bypassed signal. Any thread may
    // read it and ask for a reset.
    ListeningMeters& listening() noexcept { return listeningMeters; }
    const ListeningMeters& listening() const noexcept { return listeningMeters; }

    // Listening aids, not settings: no parameter a host sees or automates, never saved with
    // the state or held in an A/B slot, and off in every new instance, so a session or a
    // saved state never opens with them on. Match: bypass plays the input at the processed
    // sound's loudness. Delta: play what the compressors take away. Any thread.
    void setMatch (bool on) noexcept { matchOn.store (on); }
    bool isMatching() const noexcept { return matchOn.load(); }
    void setDelta (bool on) noexcept { deltaOn.store (on); }
    bool isDelta() const noexcept { return deltaOn.load(); }

    // The parameter of a family member by table entry; never null. Message thread.
    juce::RangedAudioParameter& parameter (const params::Family& family, int index = 0) const;

    // What the window does to the parameters, for undo and redo. Message thread.
    EditHistory& editHistory() noexcept { return history; }

    // The A/B compare slots, saved with the state.
    CompareSlots& compareSlots() noexcept { return compare; }

    juce::AudioProcessorValueTreeState apvts;

private:
    static BusesProperties stereoBuses();
    std::atomic<float>* raw (const params::Family& family, int index = 0) const;
    EngineParameters withListeningAids (EngineParameters p) const noexcept;

    MultibandEngine engine;
    PublishedValues publishedValues { engine };
    ListeningMeters listeningMeters;
    std::atomic<bool> matchOn { false }, deltaOn { false };
    EditorFactory editorFactory;

    // Each parameter's value, one per table entry in table order.
    std::array<std::atomic<float>*, params::kNumParameters> values {};
    // The same, in the order the engine's fields take them (engineparameters::forEachField).
    std::array<std::atomic<float>*, params::kNumParameters> engineSources {};
    std::atomic<float>* bypassValue = nullptr;

    std::unique_ptr<qf::GainReductionInfo> grInfo;
    std::unique_ptr<qf::Vst3AudioPath> vst3AudioPath;
    EditHistory history { apvts };
    CompareSlots compare { apvts, history };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandProcessor)
};
