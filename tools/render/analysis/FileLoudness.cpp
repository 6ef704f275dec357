#include "FileLoudness.h"

#include <cmath>

namespace
{
std::optional<double> decibels (double linear)
{
    return linear > 0.0 && std::isfinite (linear) ? std::optional<double> (20.0 * std::log10 (linear)) : std::nullopt;
}
} // namespace

FileLoudness::FileLoudness (int numChannels, double sampleRate, int maxBlockSize) : truePeak (numChannels, maxBlockSize)
{
    loudness.prepare (sampleRate, numChannels);
}

void FileLoudness::add (const juce::AudioBuffer<float>& block)
{
    loudness.add (block.getArrayOfReadPointers(), block.getNumSamples());
    truePeak.add (block.getArrayOfReadPointers(), block.getNumSamples());
}

void FileLoudness::addBoth (FileLoudness& input, const juce::AudioBuffer<float>& in, FileLoudness& output, const juce::AudioBuffer<float>& out)
{
    LoudnessMeter::addBoth (input.loudness, in.getArrayOfReadPointers(), output.loudness, out.getArrayOfReadPointers(), out.getNumSamples());
    input.truePeak.add (in.getArrayOfReadPointers(), in.getNumSamples());
    output.truePeak.add (out.getArrayOfReadPointers(), out.getNumSamples());
}

Loudness FileLoudness::result (float samplePeak) const
{
    Loudness measured;
    measured.integratedLufs = loudness.integratedLufs();
    // A range needs gated loudness to range over.
    if (measured.integratedLufs)
        measured.rangeLu = loudness.rangeLu();
    measured.truePeakDbtp = decibels (truePeak.peak());
    measured.samplePeakDbfs = decibels ((double) samplePeak);
    return measured;
}
