#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <random>

// A continuous test input, block after block: a sine plus optional white noise, the same
// on every channel except that the noise differs per channel.
class TestSignal
{
public:
    TestSignal (double sampleRate, float sineHz, float sineLevel, float noiseLevel, unsigned seed = 1);

    // Fills every channel of the block with the next samples.
    void fill (juce::AudioBuffer<float>& block);

    // The largest magnitude the signal can reach.
    float peak() const noexcept { return sineLevel + noiseLevel; }

private:
    double phase = 0.0;
    double increment;
    float sineLevel, noiseLevel;
    std::mt19937 rng;
    std::uniform_real_distribution<float> noise { -1.0f, 1.0f };
};
