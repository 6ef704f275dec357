#pragma once

#include "Failure.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

// Audio read front to back, block by block: a file, a pipe or audio in memory.
class AudioInput
{
public:
    // The rates the renderer takes: the engine, the meters and the plot hold at any rate up
    // to the highest that audio hardware runs at; far above it the meters' buffers alone
    // would take gigabytes (a header claiming 2.1 GHz).
    static constexpr int kLowestSampleRate = 1, kHighestSampleRate = 768000;

    virtual ~AudioInput() = default;

    int numChannels() const noexcept { return channels; }
    double sampleRate() const noexcept { return rate; }
    // Frames per channel, or nothing for a stream that does not say how long it is.
    std::optional<juce::int64> length() const noexcept { return frames; }
    // The name to give in messages.
    const juce::String& name() const noexcept { return shownName; }

    // Reads up to block.getNumSamples() frames into the start of block and sets frames
    // to how many came; fewer only at the end, 0 after it. Audio that is damaged or ends
    // before its header said is a failure, never silence.
    virtual std::optional<Failure> read (juce::AudioBuffer<float>& block, int& framesRead) = 0;

protected:
    int channels = 0;
    double rate = 0.0;
    std::optional<juce::int64> frames;
    juce::String shownName;
};
