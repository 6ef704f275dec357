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

    bool autoRelease = false;
    float removed = 0.0f, c300 = 0.0f, c20 = 0.0f;
    float dryTarget = 1.0f, outTarget = 1.0f, deltaTarget = 0.0f, bypassTarget = 0.0f, inputTarget = 1.0f;
    float thr[kLanes] {}, att[kLanes] {}, rel[kLanes] {}, relSlow[kLanes] {};
    float bandMixTarget[kLanes] {}, bandDryTarget[kLanes] {}, active[kLanes] {};

    // Carried from block to block, updated in place.
    float fast[kLanes] {}, slow[kLanes] {}, bandMixGain[kLanes] {}, bandDryGain[kLanes] {};
    float dryGain = 1.0f, outGain = 1.0f, deltaMix = 0.0f, bypassMix = 0.0f, inputGain = 1.0f;

    // Written: per band the block's largest gain reduction and band peak.
    float grMax[kLanes] {}, peakMax[kLanes] {};
};
