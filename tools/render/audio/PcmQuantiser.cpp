#include "PcmQuantiser.h"

#include <cmath>

PcmQuantiser::PcmQuantiser (int bits, bool withDither)
    : steps ((float) (1 << (bits - 1))), shift (32 - bits), dither (withDither)
{
}

namespace
{
// Adding 1.5 * 2^52 leaves no bits below the units in a double, so the hardware's own
// round-half-to-even does the rounding (IEEE arithmetic, which our flags keep, does not
// fold the two away): without dither a float sample can sit exactly between two 24-bit
// steps, and rounding those ties one way would bias the output.
double roundToNearestEven (double value)
{
    constexpr double kMagic = 6755399441055744.0;
    return (value + kMagic) - kMagic;
}
} // namespace

void PcmQuantiser::apply (const float* source, int* destination, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        // The difference of two uniform values is triangular over -1 to +1 steps.
        const float noise = dither ? random.nextFloat() - random.nextFloat() : 0.0f;
        const double step = roundToNearestEven ((double) source[i] * steps + (double) noise);
        const double limited = juce::jlimit (-(double) steps, (double) steps - 1.0, step);
        clipped += limited != step;
        destination[i] = (int) limited * (1 << shift);
    }
}
