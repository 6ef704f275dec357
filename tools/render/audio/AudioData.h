#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A whole file's audio in memory, with the rate it plays at.
struct AudioData
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
};
