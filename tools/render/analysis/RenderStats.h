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
    // Integer output: the bits, and the samples clipped at its full scale (the largest by
    // peakOut's excess over 0 dBFS).
    int outputBits = 32;
    long long clippedSamples = 0;
    bool loudnessMeasured = false;
    Loudness loudnessIn, loudnessOut;

    double seconds() const { return sampleRate > 0.0 ? (double) numSamples / sampleRate : 0.0; }
};
