#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

// A processor that processes nothing and keeps no state of its own, for tests that only
// need parameters in a JUCE processor: the toolkit's fixtures and the synthetic tables.
class SilentProcessor : public juce::AudioProcessor
{
public:
    SilentProcessor (const BusesProperties& buses, juce::String processorName)
        : juce::AudioProcessor (buses), name (std::move (processorName))
    {
    }

    const juce::String getName() const override { return name; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    const juce::String name;
};
