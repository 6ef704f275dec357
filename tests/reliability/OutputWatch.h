#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Watches a processor's output block after block, as one continuous signal per channel:
// non-finite samples, the peak, and the largest change from one sample to the next
// (across block boundaries too). Allocates nothing once constructed.
class OutputWatch
{
public:
    static constexpr int kMaxChannels = 2;

    // Looks at the first min(numChannels, 2) channels of the block.
    void add (const juce::AudioBuffer<float>& block);

    // Starts the step measurement afresh, keeping the continuity with the last sample.
    void resetSteps() noexcept { largestStepSoFar = 0.0f; }
    void resetPeak (float peak = 0.0f) noexcept { peakSoFar = peak; }

    int nonFinite() const noexcept { return nonFiniteSamples; }
    float peak() const noexcept { return peakSoFar; }
    float largestStep() const noexcept { return largestStepSoFar; }

private:
    int nonFiniteSamples = 0;
    float peakSoFar = 0.0f;
    float largestStepSoFar = 0.0f;
    float previous[kMaxChannels] = {};
    bool hasPrevious = false;
};
