#include "Renderer.h"

#include "MeterLog.h"
#include "MultibandProcessor.h"

namespace
{
float peakOf (const juce::AudioBuffer<float>& audio, int start, int length)
{
    float peak = 0.0f;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        peak = std::max (peak, audio.getMagnitude (channel, start, length));
    return peak;
}
} // namespace

Renderer::Renderer (MultibandProcessor& p, int size) : processor (p), blockSize (size) {}

void Renderer::prepare (int numChannels, double sampleRate)
{
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor.setBusesLayout (layout);
    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

RenderStats Renderer::render (AudioData& audio, MeterLog* meters, const Progress& progress)
{
    auto& samples = audio.samples;
    const int numChannels = samples.getNumChannels();
    const int length = samples.getNumSamples();
    prepare (numChannels, audio.sampleRate);

    RenderStats stats;
    stats.numSamples = length;
    stats.numChannels = numChannels;
    stats.sampleRate = audio.sampleRate;
    stats.peakIn = peakOf (samples, 0, length);

    juce::MidiBuffer noMidi;
    for (int start = 0; start < length; start += blockSize)
    {
        const int count = std::min (blockSize, length - start);
        juce::AudioBuffer<float> block (samples.getArrayOfWritePointers(), numChannels, start, count);
        processor.processBlock (block, noMidi);
        ++stats.numBlocks;

        for (size_t band = 0; band < stats.maxGainReductionDb.size(); ++band)
            stats.maxGainReductionDb[band] = std::max (stats.maxGainReductionDb[band], processor.published().bandGainReductionDb ((int) band));
        if (meters != nullptr)
            meters->capture (processor);
        if (progress)
            progress ((double) (start + count) / (double) length);
    }

    processor.releaseResources();
    stats.peakOut = peakOf (samples, 0, length);
    return stats;
}
