#pragma once

#include "BandEnvelope.h"
#include "Biquad.h"
#include "EngineParameters.h"

// The audio path written as plainly as possible: one scalar section at a time, channel by
// channel, with the library's log10 and pow. The engine must match it.
class ReferenceEngine
{
public:
    void prepare (double sampleRate, const EngineParameters& p);
    void process (float* const* channels, int numChannels, int numSamples, const EngineParameters& p);

    float grMax[params::kNumBands] = {};
    float peakMax[params::kNumBands] = {};

private:
    static void targets (const EngineParameters& p, float (&mix)[params::kNumBands], float (&bandDry)[params::kNumBands], float& dry,
                         float& out, float& delta);
    void setCrossovers (const EngineParameters& p);
    void split (float x, int c, float (&band)[params::kNumBands][2]);

    double fs = 48000.0;
    float crossoverHz[4] = { -1, -1, -1, -1 };
    Biquad splitLp[2][4][2], splitHp[2][4][2], compLp[2][4][4][2], compHp[2][4][4][2];
    BandEnvelope envelope[params::kNumBands];
    float bandMixGain[params::kNumBands] = {}, bandDryGain[params::kNumBands] = { 1, 1, 1, 1, 1 };
    float dryGain = 1.0f, outGain = 1.0f, deltaMix = 0.0f;
};
