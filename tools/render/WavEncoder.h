#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Encodes audio as a WAV file image in memory: 32 bits are IEEE float, 16 and 24 PCM.
// Building the bytes first lets the file be written and checked in one step.
class WavEncoder
{
public:
    // Returns false if the format cannot take the rate, channels or bits.
    static bool encode (const juce::AudioBuffer<float>& audio, double sampleRate, int bits, juce::MemoryBlock& bytes);
};
