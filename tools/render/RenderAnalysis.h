#pragma once

#include "LevelTimeline.h"
#include "LoudnessMeter.h"
#include "RenderStats.h"

#include <optional>

class MultibandProcessor;

// Everything measured while a render streams past: peaks, loudness of input and output,
// each band's gain reduction and, when a plot is wanted, its timeline.
class RenderAnalysis
{
public:
    // Loudness costs more than the compressor itself, so it can be left out.
    RenderAnalysis (int numChannels, double sampleRate, juce::int64 length, int maxBlockSize, bool measureLoudness,
                    int timelineColumns);

    // The block as read, before the processor changes it.
    void input (const juce::AudioBuffer<float>& block);
    // The same block after processBlock; start is its first sample in the file.
    void output (const juce::AudioBuffer<float>& block, juce::int64 start, const MultibandProcessor& processor);

    RenderStats finish() const;
    const LevelTimeline* timeline() const { return levels ? &*levels : nullptr; }

private:
    RenderStats stats;
    std::optional<LoudnessMeter> loudnessIn, loudnessOut;
    std::array<double, params::kNumBands> gainReductionSum {}; // dB times samples
    float lastInputPeak = 0.0f;
    std::optional<LevelTimeline> levels;
};
