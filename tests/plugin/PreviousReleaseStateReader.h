#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The previous release's saved-state reader, frozen: loads data into a parameter tree by
// exactly the rules that release used, and says whether it accepted the data.
namespace previousrelease
{
bool read (juce::AudioProcessorValueTreeState& apvts, const void* data, int sizeInBytes);
} // namespace previousrelease
