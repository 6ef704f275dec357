#pragma once

#include "Loudness.h"
#include "ParameterTable.h"

#include <array>

// What a render did, for the summary and the report.
struct RenderStats
{
    long long numSamples = 0; // per channel
    int numChannels = 0;
    double sampleRate = 0.0;
    long long numBlocks = 0;
    float peakIn = 0.0f;  // linear, over all channels
    float peakOut = 0.0f; // linear, over all channels
    std::array<float, params::kNumBands> maxGainReductionDb {};  // positive dB, largest after any block
    std::array<float, params::kNumBands> meanGainReductionDb {}; // positive dB, each block's weighted by its length
    // The same per detector channel of a stereo render (Unlinked: left and right; Mid/Side:
    // mid and side; linked blocks give both the same). channelNames is empty when no block
    // ran with a detector per channel, and is "first" and "second" when the render passed
    // through both modes.
    std::array<std::array<float, params::kNumBands>, 2> channelMaxGainReductionDb {};
    std::array<std::array<float, params::kNumBands>, 2> channelMeanGainReductionDb {};
    std::array<juce::String, 2> channelNames;
    // Integer output: the bits, and the samples clipped at its full scale (the largest by
    // peakOut's excess over 0 dBFS).
    int outputBits = 32;
    long long clippedSamples = 0;
    bool loudnessMeasured = false;
    Loudness loudnessIn, loudnessOut;

    double seconds() const { return sampleRate > 0.0 ? (double) numSamples / sampleRate : 0.0; }
};
