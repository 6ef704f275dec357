#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The parameters as a plain-text table: ID, name, range, default, unit.
class ParameterTable
{
public:
    static juce::String format (const juce::AudioProcessor& processor);
};
