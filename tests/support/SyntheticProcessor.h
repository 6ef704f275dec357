#pragma once

#include "ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// A processor whose parameters are made from table entries as the plug-in makes its own,
// for what JUCE's side makes of entries the plug-in does not have: the renderer's
// settings, the window's controls. It processes nothing.
class SyntheticProcessor : public juce::AudioProcessor
{
public:
    explicit SyntheticProcessor (const std::vector<params::Parameter>& parameters)
        : juce::AudioProcessor (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo())),
          state (*this, nullptr, "SYNTHETIC", layoutOf (parameters))
    {
    }

    juce::AudioProcessorValueTreeState state;

    const juce::String getName() const override { return "Synthetic"; }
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
    static juce::AudioProcessorValueTreeState::ParameterLayout layoutOf (const std::vector<params::Parameter>& parameters)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (const auto& parameter : parameters)
            layout.add (parameterlayout::make (parameter));
        return layout;
    }
};
