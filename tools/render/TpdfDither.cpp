#include "TpdfDither.h"

#include <cmath>

void TpdfDither::apply (const float* source, int* destination, int numSamples)
{
    constexpr float kSteps = (float) (1 << (kBits - 1));
    constexpr int kShift = 32 - kBits;
    for (int i = 0; i < numSamples; ++i)
    {
        // The difference of two uniform values is triangular over -1 to +1 steps.
        const float noise = random.nextFloat() - random.nextFloat();
        const float step = std::floor (source[i] * kSteps + noise + 0.5f);
        destination[i] = (int) juce::jlimit (-kSteps, kSteps - 1.0f, step) * (1 << kShift);
    }
}
