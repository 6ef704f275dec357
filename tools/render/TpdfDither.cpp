#include "TpdfDither.h"

#include <cmath>

void TpdfDither::apply (juce::AudioBuffer<float>& block)
{
    constexpr float kSteps = (float) (1 << (kBits - 1));
    for (int i = 0; i < block.getNumSamples(); ++i)
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
        {
            // The difference of two uniform values is triangular over -1 to +1 steps.
            const float noise = random.nextFloat() - random.nextFloat();
            const float step = std::floor (block.getSample (channel, i) * kSteps + noise + 0.5f);
            block.setSample (channel, i, juce::jlimit (-kSteps, kSteps - 1.0f, step) / kSteps);
        }
}
