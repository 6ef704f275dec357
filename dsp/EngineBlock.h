#pragma once

class CrossoverNetwork;

// What MultibandEngine::process hands to the per-sample code built for the processor's
// instruction set. Plain floats only: vectors must not pass between code built for
// different instruction sets. Band b is in lane b of eight; lanes 5-7 are 0 and never read.
struct EngineBlock
{
    static constexpr int kLanes = 8;
    // The detectors' channels: left and right, or mid and side.
    static constexpr int kChannels = 2;

    float* const* channels = nullptr;
    int numChannels = 0;
    int numSamples = 0;
    CrossoverNetwork* network = nullptr;

    // The detectors and gain computers, per band: the threshold in dB and the fraction of
    // the overshoot taken away (1 - 1/ratio).
    float thr[kLanes] {}, removed[kLanes] {};

    // The envelopes' coefficients, per band.
    struct Envelopes
    {
        bool autoRelease = false;
        float c300 = 0.0f;
        float att[kLanes] {}, rel[kLanes] {}, relSlow[kLanes] {};
    } envelopes;

    // How one stereo mode hears the two channels, and its detectors' envelopes (carried
    // from block to block, updated in place).
    struct Mode
    {
        // False: one detector of the larger channel and one gain for both (linked), in
        // channel 0's lanes alone.
        bool perChannel = false;
        // The channels' bands as mid, (left + right) / 2, and side, (left - right) / 2.
        bool midSide = false;
        // 1 where a band compresses, 0 where it is bypassed.
        float active[kChannels][kLanes] {};
        // The share of each channel's reduction the band's focus lets through: from the
        // first value after sample 0 to the second after the block's last, in equal steps.
        float focusFrom[kChannels][kLanes] {}, focusTo[kChannels][kLanes] {};
        float fast[kChannels][kLanes] {}, slow[kChannels][kLanes] {};
    };

    // The mode heard; while fadeShare is above 0, the one heard before fades out beneath
    // it, its share gliding to 0 with the coefficient c20 (carried, updated in place).
    Mode heard, fading;
    float fadeShare = 0.0f;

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

    // Written, for the mode heard: per detector channel and band the block's largest gain
    // reduction and peak (while linked, channel 0's for both).
    float grMax[kChannels][kLanes] {};
    float peakMax[kChannels][kLanes] {};
};
