#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Rounds float samples onto the 16-bit grid with triangular (TPDF) dither of one step
// either way, so quiet fades decay into noise instead of distortion. The noise comes from
// a fixed seed: the same audio always gives the same file.
class TpdfDither
{
public:
    static constexpr int kBits = 16;

    // Writes the channel's samples as 32-bit integers whose low 16 bits are zero, the form
    // JUCE's writers take for integer files. Passing integers rather than floats keeps the
    // writers' own float conversion, which may round a step down, out of the way.
    void apply (const float* source, int* destination, int numSamples);

private:
    juce::Random random { 0x5eed };
};
