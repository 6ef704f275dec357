#include "RenderAnalysis.h"

#include "DetectorChannels.h"
#include "MultibandProcessor.h"

namespace
{
float peakOf (const juce::AudioBuffer<float>& audio)
{
    float peak = 0.0f;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        peak = std::max (peak, audio.getMagnitude (channel, 0, audio.getNumSamples()));
    return peak;
}

float toDb (float linear) { return juce::Decibels::gainToDecibels (linear, LevelTimeline::kFloorDb); }
} // namespace

RenderAnalysis::RenderAnalysis (int numChannels, double sampleRate, std::optional<juce::int64> length, int maxBlockSize,
                                bool measureLoudness, int timelineColumns)
{
    if (measureLoudness)
    {
        loudnessIn.emplace (numChannels, sampleRate, maxBlockSize);
        loudnessOut.emplace (numChannels, sampleRate, maxBlockSize);
        arrived.setSize (numChannels, maxBlockSize);
    }
    stats.numChannels = numChannels;
    stats.sampleRate = sampleRate;
    if (timelineColumns > 0)
        levels.emplace (length, timelineColumns);
}

void RenderAnalysis::input (const juce::AudioBuffer<float>& block)
{
    lastInputPeak = peakOf (block);
    stats.peakIn = std::max (stats.peakIn, lastInputPeak);
    if (loudnessIn)
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            arrived.copyFrom (channel, 0, block, channel, 0, block.getNumSamples());
}

void RenderAnalysis::output (const juce::AudioBuffer<float>& block, juce::int64 start, const MultibandProcessor& processor)
{
    ++stats.numBlocks;
    stats.numSamples += block.getNumSamples();
    std::array<float, params::kNumBands> reduction {};
    for (size_t band = 0; band < reduction.size(); ++band)
    {
        reduction[band] = processor.published().bandGainReductionDb ((int) band);
        stats.maxGainReductionDb[band] = std::max (stats.maxGainReductionDb[band], reduction[band]);
        gainReductionSum[band] += (double) reduction[band] * block.getNumSamples();
    }
    if (stats.numChannels == 2)
    {
        // Every block counts, a linked one with the same figure for both channels.
        const auto mode = processor.readParameters().stereo;
        ranMidSide = ranMidSide || mode == StereoMode::midSide;
        ranUnlinked = ranUnlinked || mode == StereoMode::unlinked;
        for (size_t channel = 0; channel < 2; ++channel)
            for (size_t band = 0; band < reduction.size(); ++band)
            {
                const float reduced = processor.published().bandGainReductionDb ((int) band, (int) channel);
                auto& largest = stats.channelMaxGainReductionDb[channel][band];
                largest = std::max (largest, reduced);
                channelGainReductionSum[channel][band] += (double) reduced * block.getNumSamples();
            }
    }
    const float outputPeak = peakOf (block);
    stats.peakOut = std::max (stats.peakOut, outputPeak);
    if (loudnessIn && loudnessOut)
    {
        const juce::AudioBuffer<float> in (arrived.getArrayOfWritePointers(), arrived.getNumChannels(), block.getNumSamples());
        FileLoudness::addBoth (*loudnessIn, in, *loudnessOut, block);
    }
    if (levels)
        levels->add (start, block.getNumSamples(), toDb (lastInputPeak), toDb (outputPeak), reduction);
}

RenderStats RenderAnalysis::finish()
{
    if (levels)
        levels->finish (stats.numSamples);
    auto result = stats;
    for (size_t band = 0; band < gainReductionSum.size(); ++band)
        result.meanGainReductionDb[band] = stats.numSamples > 0 ? (float) (gainReductionSum[band] / (double) stats.numSamples) : 0.0f;
    if (ranUnlinked || ranMidSide)
    {
        for (size_t channel = 0; channel < 2; ++channel)
            for (size_t band = 0; band < gainReductionSum.size(); ++band)
                result.channelMeanGainReductionDb[channel][band] = (float) (channelGainReductionSum[channel][band] / (double) stats.numSamples);
        const auto& channels = ranMidSide ? detectorchannels::kMidSide : detectorchannels::kLeftRight;
        result.channelNames = ranUnlinked && ranMidSide ? std::array<juce::String, 2> { "first", "second" }
                                                        : std::array<juce::String, 2> { channels.names[0], channels.names[1] };
    }
    if (loudnessIn && loudnessOut)
    {
        result.loudnessMeasured = true;
        result.loudnessIn = loudnessIn->result (stats.peakIn);
        result.loudnessOut = loudnessOut->result (stats.peakOut);
    }
    return result;
}
