#pragma once

#include "LevelTimeline.h"
#include "FileLoudness.h"
#include "RenderStats.h"

#include <optional>

class MultibandProcessor;

// Everything measured while a render streams past: peaks, loudness of input and output,
// each band's gain reduction and, when a plot is wanted, its timeline.
class RenderAnalysis
{
public:
    // Loudness and true peak of input and output cost about a fifth of a render's CPU,
    // so they can be left out.
    // length: frames, or nothing for a stream that does not say.
    RenderAnalysis (int numChannels, double sampleRate, std::optional<juce::int64> length, int maxBlockSize, bool measureLoudness,
                    int timelineColumns);

    // The block as read, before the processor changes it.
    void input (const juce::AudioBuffer<float>& block);
    // The same block after processBlock; start is its first sample in the file.
    void output (const juce::AudioBuffer<float>& block, juce::int64 start, const MultibandProcessor& processor);

    // After the last block: the length is what was rendered, whatever a header said.
    RenderStats finish();
    const LevelTimeline* timeline() const { return levels ? &*levels : nullptr; }

private:
    RenderStats stats;
    // Measured on the render's own thread: a batch keeps every core busy, so a thread of
    // their own would save no time there and cost the copies and the waking.
    std::optional<FileLoudness> loudnessIn, loudnessOut;
    juce::AudioBuffer<float> arrived; // the block as read, measured with the output's
    std::array<double, params::kNumBands> gainReductionSum {}; // dB times samples
    std::array<std::array<double, params::kNumBands>, 2> channelGainReductionSum {};
    // The stereo modes with a detector per channel that the render has run in.
    bool ranUnlinked = false, ranMidSide = false;
    float lastInputPeak = 0.0f;
    std::optional<LevelTimeline> levels;
};
