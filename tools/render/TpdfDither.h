#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Rounds float samples onto the 16-bit grid with triangular (TPDF) dither of one step
// either way, so quiet fades decay into noise instead of distortion. The noise comes from
// a fixed seed: the same audio always gives the same file.
class TpdfDither
{
public:
    static constexpr int kBits = 16;

    // Changes the block in place; the results are exact multiples of one 16-bit step.
    void apply (juce::AudioBuffer<float>& block);

private:
    juce::Random random { 0x5eed };
};
