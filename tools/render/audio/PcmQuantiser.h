#pragma once

#include <juce_core/juce_core.h>

// Puts float samples onto an integer grid of 16 or 24 bits, rounding to the nearest step,
// optionally with triangular (TPDF) dither of one step either way so quiet fades decay
// into noise instead of distortion. The noise comes from a fixed seed: the same audio
// always gives the same file. Samples beyond full scale are clipped to it, and counted.
class PcmQuantiser
{
public:
    PcmQuantiser (int bits, bool dither);

    // Writes the samples as 32-bit integers whose low (32 - bits) bits are zero, the form
    // libsndfile takes for any integer width; its own float conversion is kept out of the
    // way so rounding and clipping are ours.
    void apply (const float* source, int* destination, int numSamples);

    // Samples that fell outside the grid and were clipped, so far.
    juce::int64 clippedSamples() const noexcept { return clipped; }

private:
    float steps;
    int shift;
    bool dither;
    juce::int64 clipped = 0;
    juce::Random random { 0x5eed };
};
