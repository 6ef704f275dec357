#include "TestSignal.h"

#include <cmath>

TestSignal::TestSignal (double sampleRate, float sineHz, float sine, float noiseAmount, unsigned seed)
    : increment (juce::MathConstants<double>::twoPi * sineHz / sampleRate), sineLevel (sine), noiseLevel (noiseAmount), rng (seed)
{
}

void TestSignal::fill (juce::AudioBuffer<float>& block)
{
    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        const float s = sineLevel * (float) std::sin (phase);
        phase = std::fmod (phase + increment, juce::MathConstants<double>::twoPi);
        for (int c = 0; c < block.getNumChannels(); ++c)
            block.setSample (c, i, s + (noiseLevel > 0.0f ? noiseLevel * noise (rng) : 0.0f));
    }
}
