#pragma once

class CrossoverNetwork;

// What MultibandEngine::process hands to the per-sample code built for the processor's
// instruction set. Plain floats only: vectors must not pass between code built for
// different instruction sets. Band b is in lane b of eight; lanes 5-7 are 0 and never read.
struct EngineBlock
{
    static constexpr int kLanes = 8;

    float* const* channels = nullptr;
    int numChannels = 0;
    int numSamples = 0;
    CrossoverNetwork* network = nullptr;

    // The detectors and gain computers, per band: the threshold in dB, the fraction of the
    // overshoot taken away (1 - 1/ratio), and 1 where the band compresses, 0 where not.
    float thr[kLanes] {}, removed[kLanes] {}, active[kLanes] {};

    // The envelopes, one per detector (a band's channels share one while they are linked).
    struct Envelopes
    {
        bool autoRelease = false;
        float c300 = 0.0f;
        float att[kLanes] {}, rel[kLanes] {}, relSlow[kLanes] {};
        // Carried from block to block, updated in place.
        float fast[kLanes] {}, slow[kLanes] {};
        // Written: the block's largest gain reduction.
        float grMax[kLanes] {};
    } envelopes;

    // The gains the parallel mix plays at, per band and global (see MixGains).
    struct Gains
    {
        float bandMix[kLanes] {}, bandDry[kLanes] {};
        float dry = 1.0f, out = 1.0f, delta = 0.0f, bypass = 0.0f, input = 1.0f;
    };

    // The gains glide from where they are (carried from block to block, updated in place)
    // towards their targets with the coefficient c20.
    struct Glides
    {
        float c20 = 0.0f;
        Gains target, now;
    } glides;

    // Written: per band the block's peak.
    float peakMax[kLanes] {};
};
