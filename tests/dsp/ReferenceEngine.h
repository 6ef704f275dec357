#pragma once

#include "BandEnvelope.h"
#include "Biquad.h"
#include "CrossoverGlide.h"
#include "EngineParameters.h"
#include "SectionRetune.h"

// The audio path written as plainly as possible: one scalar section at a time, channel by
// channel, sample by sample (a crossover's glide too), with the library's log10 and pow.
// The engine must match it.
class ReferenceEngine
{
public:
    void prepare (double sampleRate, const EngineParameters& p);
    void process (float* const* channels, int numChannels, int numSamples, const EngineParameters& p);

    float grMax[params::kNumBands] = {};
    float peakMax[params::kNumBands] = {};

private:
    // How one half (low- or high-pass) of a gliding crossover moves on each sample of a step.
    struct Step
    {
        float coefficients[5]; // b0, b1, b2, a1, a2 increments
        SectionRetune::Share share;
    };

    static void targets (const EngineParameters& p, float (&mix)[params::kNumBands], float (&bandDry)[params::kNumBands], float& dry,
                         float& out, float& delta, float& bypass, float& input);
    void setCrossovers (const EngineParameters& p);
    void setCoefficients (int j, const Biquad& lp, const Biquad& hp);
    void beginGlideStep();
    void glide();
    void endGlideSample();
    void split (float x, int c, float (&band)[params::kNumBands][2]);

    double fs = 48000.0;
    float targetHz[4] = { -1, -1, -1, -1 };
    CrossoverGlide glides[4];
    int stepLeft = 0;
    Step steps[4][2];
    Biquad splitLp[2][4][2], splitHp[2][4][2], compLp[2][4][4][2], compHp[2][4][4][2];
    BandEnvelope envelope[params::kNumBands];
    float bandMixGain[params::kNumBands] = {}, bandDryGain[params::kNumBands] = { 1, 1, 1, 1, 1 };
    float dryGain = 1.0f, outGain = 1.0f, deltaMix = 0.0f, bypassMix = 0.0f, inputGain = 1.0f;
};
