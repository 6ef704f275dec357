#pragma once

#include "Loudness.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

// EBU R 128 loudness and loudness range of a stream of blocks, measured by libebur128 in
// its histogram mode so memory stays the same however long the file is, and the true peak
// by our own BS.1770 oversampler.
class LoudnessMeter
{
public:
    LoudnessMeter (int numChannels, double sampleRate, int maxBlockSize);
    ~LoudnessMeter();
    LoudnessMeter (const LoudnessMeter&) = delete;
    LoudnessMeter& operator= (const LoudnessMeter&) = delete;

    void add (const juce::AudioBuffer<float>& block);

    Loudness result() const;

private:
    struct Measurement; // the library's state, kept out of this header
    std::unique_ptr<Measurement> measurement;
};
