#pragma once

#include "ParameterTable.h"

#include <array>

// What a render did, for the summary.
struct RenderStats
{
    long long numSamples = 0; // per channel
    int numChannels = 0;
    double sampleRate = 0.0;
    int numBlocks = 0;
    float peakIn = 0.0f;  // linear, over all channels
    float peakOut = 0.0f; // linear, over all channels
    std::array<float, params::kNumBands> maxGainReductionDb {}; // positive dB, largest after any block
};
