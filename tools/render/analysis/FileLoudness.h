#pragma once

#include "Loudness.h"
#include "LoudnessMeter.h"
#include "TruePeakMeter.h"

#include <juce_audio_basics/juce_audio_basics.h>

// A whole file's EBU R 128 loudness and loudness range and its true peak (4x oversampled),
// from a stream of blocks; memory stays the same however long the file is.
class FileLoudness
{
public:
    FileLoudness (int numChannels, double sampleRate, int maxBlockSize);

    void add (const juce::AudioBuffer<float>& block);
    // The input's and the output's same block, their loudness in one pass of the filters.
    static void addBoth (FileLoudness& input, const juce::AudioBuffer<float>& in, FileLoudness& output, const juce::AudioBuffer<float>& out);

    // samplePeak: the file's largest sample magnitude, which the render measures anyway.
    Loudness result (float samplePeak) const;

private:
    LoudnessMeter loudness;
    TruePeakMeter truePeak;
};
