#pragma once

#include "ParameterLayout.h"

#include "SilentProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// A processor whose parameters are made from table entries as the plug-in makes its own,
// for what JUCE's side makes of entries the plug-in does not have: the renderer's
// settings, the window's controls. It processes nothing.
class SyntheticProcessor : public SilentProcessor
{
public:
    explicit SyntheticProcessor (const std::vector<params::Parameter>& parameters)
        : SilentProcessor (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo()), "Synthetic"),
          state (*this, nullptr, "SYNTHETIC", layoutOf (parameters))
    {
    }

    juce::AudioProcessorValueTreeState state;


private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layoutOf (const std::vector<params::Parameter>& parameters)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (const auto& parameter : parameters)
            layout.add (parameterlayout::make (parameter));
        return layout;
    }
};
