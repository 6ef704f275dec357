#include "PcmQuantiser.h"

#include <cmath>

PcmQuantiser::PcmQuantiser (int bits, bool withDither)
    : steps ((float) (1 << (bits - 1))), shift (32 - bits), dither (withDither)
{
}

void PcmQuantiser::apply (const float* source, int* destination, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        // The difference of two uniform values is triangular over -1 to +1 steps.
        const float noise = dither ? random.nextFloat() - random.nextFloat() : 0.0f;
        const float step = std::floor (source[i] * steps + noise + 0.5f);
        destination[i] = (int) juce::jlimit (-steps, steps - 1.0f, step) * (1 << shift);
    }
}
