#pragma once

#include "MultibandEngine.h"
#include "ParameterIds.h"
#include "ThresholdLink.h"
#include "toolkit/GainReductionInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in's processor: wires the 41 parameters, the saved state and the buses to
// the plain DSP engine, and publishes the engine's meters for the views.
//
// JUCE 7's VST3 wrapper finds client extensions by casting the processor itself, so the
// processor is one and hands the calls to its gain-reduction extension.
class MultibandProcessor : public juce::AudioProcessor,
                           public juce::VST3ClientExtensions,
                           private juce::Timer
{
public:
    MultibandProcessor();
    ~MultibandProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    juce::VST3ClientExtensions* getVST3ClientExtensions();
    int32_t queryIEditController (const Steinberg::TUID iid, void** obj) override;
    void setIComponentHandler (Steinberg::FUnknown* handler) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    // The host's own bypass switch drives "bypass", so it glides instead of clicking.
    juce::AudioProcessorParameter* getBypassParameter() const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout layout();

    // The current parameter values, read once through the cached pointers. Any thread.
    EngineParameters readParameters() const noexcept;

    // Largest band gain reduction in positive dB, 0 while globally bypassed: what hosts
    // are told. Any thread.
    float hostGainReductionDb() const noexcept;

    // Effective crossover frequency j (0..3) in Hz, -1 before the first block. Any thread.
    float crossoverFrequency (int j) const noexcept { return engine.network.frequency (j); }
    // The rate the engine was last prepared for, in Hz. Any thread.
    double engineSampleRate() const noexcept { return engine.getSampleRate(); }

    // One threshold-link step; the processor's own timer calls it every 33 ms.
    void linkThresholds();

    juce::AudioProcessorValueTreeState apvts;

private:
    MultibandEngine engine;

public:
    // Published after every block for the views and the host extension.
    std::atomic<float> (&outLevelDb)[2] = engine.outLevelDb;
    std::atomic<float> (&bandGainReductionDb)[ids::kNumBands] = engine.bandGainReductionDb;
    std::atomic<float> (&bandLevelDb)[ids::kNumBands] = engine.bandLevelDb;
    std::atomic<float> (&analyserFifo)[MultibandEngine::kAnalyserSize] = engine.analyserFifo;
    std::atomic<int>& analyserWritePos = engine.analyserWritePos;

private:
    static BusesProperties stereoBuses();
    void timerCallback() override;

    std::atomic<float>* thrParam[ids::kNumBands] {};
    std::atomic<float>* attParam[ids::kNumBands] {};
    std::atomic<float>* relParam[ids::kNumBands] {};
    std::atomic<float>* lvlParam[ids::kNumBands] {};
    std::atomic<float>* bypParam[ids::kNumBands] {};
    std::atomic<float>* soloParam[ids::kNumBands] {};
    std::atomic<float>* xoParam[ids::kNumCrossovers] {};
    std::atomic<float>* ratioParam = nullptr;
    std::atomic<float>* dryParam = nullptr;
    std::atomic<float>* outParam = nullptr;
    std::atomic<float>* linkParam = nullptr;
    std::atomic<float>* autoParam = nullptr;
    std::atomic<float>* bypassParam = nullptr;
    std::atomic<float>* lvlAllParam = nullptr;

    ThresholdLink thresholdLink;
    qf::GainReductionInfo grInfo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandProcessor)
};
