#include "OutputWatch.h"

#include <cmath>

void OutputWatch::add (const juce::AudioBuffer<float>& block)
{
    const int channels = std::min (block.getNumChannels(), kMaxChannels);
    for (int c = 0; c < channels; ++c)
    {
        const float* samples = block.getReadPointer (c);
        float last = previous[c];
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const float x = samples[i];
            if (! std::isfinite (x))
            {
                ++nonFiniteSamples;
                continue;
            }
            peakSoFar = std::max (peakSoFar, std::abs (x));
            if (hasPrevious || i > 0)
                largestStepSoFar = std::max (largestStepSoFar, std::abs (x - last));
            last = x;
        }
        previous[c] = last;
    }
    hasPrevious = hasPrevious || (channels > 0 && block.getNumSamples() > 0);
}
