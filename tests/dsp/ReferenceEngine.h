#pragma once

#include "BandEnvelope.h"
#include "Biquad.h"
#include "CrossoverGlide.h"
#include "EngineParameters.h"
#include "SectionRetune.h"

// The audio path written as plainly as possible: one scalar section at a time, channel by
// channel, sample by sample (a crossover's glide too), with the library's log10 and pow.
// Mid and side are (L + R) / 2 and (L - R) / 2 of each band, decoded to L = M + S and
// R = M - S after the band sum. A change of stereo mode plays the new mode's output over
// the old one's as the old one's share glides to 0. The engine must match it.
class ReferenceEngine
{
public:
    void prepare (double sampleRate, const EngineParameters& p);
    void process (float* const* channels, int numChannels, int numSamples, const EngineParameters& p);

    // Per detector channel (left and right, or mid and side; while linked both the same).
    float grMax[2][params::kNumBands] = {};
    float peakMax[2][params::kNumBands] = {};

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
    // The split signals: left and right.
    static constexpr int kSplits = 2;
    using Split = float[params::kNumBands][kSplits];
    void split (float x, int c, Split& band);

    // A stereo mode and its detectors' envelopes per channel (the first alone while linked).
    struct Detection
    {
        StereoMode mode = StereoMode::linked;
        BandEnvelope envelope[2][params::kNumBands];
        // The share of each channel's reduction its band's focus lets through: where it
        // stands, and over this block from and to.
        float focus[2][params::kNumBands] = {}, focusFrom[2][params::kNumBands] = {}, focusTo[2][params::kNumBands] = {};
    };
    // A focus glides once per block to where the one-pole puts it after the block, in equal steps.
    static float focusTarget (const Detection& d, const EngineParameters& p, int ch, int b);
    void glideFocus (Detection& d, const EngineParameters& p, int n);
    // One sample's output of mode d, left and right, before the output gain: the bands
    // times their gains, from the envelopes' step on this sample. gains(b, e): band b's gain
    // for an envelope e. Records the meters where `meters`.
    template <typename Gain>
    void modeOutput (Detection& d, const Split& band, int numChannels, const EngineParameters& p, const float (&removed)[params::kNumBands],
                     const float (&att)[params::kNumBands], const float (&rel)[params::kNumBands],
                     const float (&relSlow)[params::kNumBands], float c300, float focusStep, const Gain& gain, bool meters, float (&out)[2]);

    double fs = 48000.0;
    float targetHz[4] = { -1, -1, -1, -1 };
    CrossoverGlide glides[4];
    int stepLeft = 0;
    Step steps[4][2];
    Biquad splitLp[kSplits][4][2], splitHp[kSplits][4][2], compLp[kSplits][4][4][2], compHp[kSplits][4][4][2];
    Detection heard, fading;
    float fadeShare = 0.0f;
    bool modeChosen = false;
    float bandMixGain[params::kNumBands] = {}, bandDryGain[params::kNumBands] = { 1, 1, 1, 1, 1 };
    float dryGain = 1.0f, outGain = 1.0f, deltaMix = 0.0f, bypassMix = 0.0f, inputGain = 1.0f;
};
