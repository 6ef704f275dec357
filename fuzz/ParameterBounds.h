#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What hostile input must never do to the parameters: every one of them finite, inside
// its range, and a choice on one of its indices. Any thread that may read parameters.
namespace parameterbounds
{
// Empty when all parameters hold; otherwise one line per parameter at fault.
juce::String violations (juce::AudioProcessorValueTreeState& apvts);

// The raw values of all parameters in registration order.
std::vector<float> values (juce::AudioProcessorValueTreeState& apvts);
} // namespace parameterbounds
