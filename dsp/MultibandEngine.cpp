#include "MultibandEngine.h"

#include "Decibels.h"
#include "DenormalGuard.h"
#include "EngineBlock.h"
#include "GainComputer.h"
#include "Glide.h"
#include "LaneBuilds.h"
#include "NonFiniteInput.h"

#include <algorithm>
#include <cmath>

namespace
{
// Where the settings put every gain: each band's mix and dry share, the dry signal, the
// output, the delta's share; and the bypass's share of the output with the gain the
// input is played at there. The gains glide to these; prepare() starts them there.
struct GainTargets
{
    float mix[params::kNumBands], bandDry[params::kNumBands];
    float dry, out, delta, bypass, input;
};

// Bypass plays the input itself, faded in over the processed sound, which carries on
// beneath as if nothing were bypassed (meters, envelopes, solo, delta), so switching back
// fades to what would have played all along.
GainTargets gainTargets (const EngineParameters& p) noexcept
{
    bool soloMode = false;
    for (bool s : p.solo)
        soloMode = soloMode || s;

    GainTargets t {};
    for (int b = 0; b < params::kNumBands; ++b)
    {
        const bool active = ! p.byp[b];
        const bool levelOff = p.lvl[b] <= params::kLevel.offAtOrBelow;
        t.mix[b] = (! active || levelOff) ? 0.0f : decibels::toGain (std::min (p.lvl[b] + p.lvlAll, 24.0f));
        t.bandDry[b] = 1.0f;
        if (soloMode)
        {
            const bool soloed = p.solo[b];
            t.mix[b] = soloed && active ? 1.0f : 0.0f;
            t.bandDry[b] = soloed && ! active ? 1.0f : 0.0f;
        }
    }
    t.out = decibels::toGain (p.out);
    t.dry = p.dry <= params::kDry.offAtOrBelow ? 0.0f : decibels::toGain (p.dry);
    t.delta = p.delta ? 1.0f : 0.0f;
    // Soloed bands are heard at unity whatever "dry" is. The dry scaling glides there, as
    // every level does, rather than dropping out of the band gains in one sample.
    if (soloMode)
        t.dry = 1.0f;
    t.bypass = p.bypass ? 1.0f : 0.0f;
    t.input = decibels::toGain (p.bypassGainDb);
    return t;
}
} // namespace

MultibandEngine::MultibandEngine() noexcept
{
    for (int b = 0; b < kBands; ++b)
    {
        bandMixGain[b] = 0.0f;
        bandDryGain[b] = 1.0f;
        bandGainReductionDb[b].store (0.0f);
        bandLevelDb[b].store (decibels::kMeterFloorDb);
    }
    for (auto& level : outLevelDb)
        level.store (decibels::kMeterFloorDb);
    for (auto& sample : analyserFifo)
        sample.store (0.0f, std::memory_order_relaxed);
}

void MultibandEngine::prepare (double newSampleRate, const EngineParameters& params) noexcept
{
    sampleRate.store (newSampleRate, std::memory_order_relaxed);
    network.invalidate();
    network.update (params.xo, newSampleRate);
    network.clearState();

    // Every gain starts where the settings put it (bypass, solo, levels off included):
    // nothing glides in after a start, a reset or a host's activation.
    const auto targets = gainTargets (params);
    for (int b = 0; b < kBands; ++b)
    {
        envelope[b] = {};
        bandMixGain[b] = targets.mix[b];
        bandDryGain[b] = targets.bandDry[b];
    }
    dryGain = targets.dry;
    outGain = targets.out;
    deltaMix = targets.delta;
    bypassMix = targets.bypass;
    inputGain = targets.input;
}

void MultibandEngine::process (float* const* channels, int numChannels, int numSamples,
                               const EngineParameters& p) noexcept
{
    DenormalGuard noDenormals;

    const double fs = sampleRate.load (std::memory_order_relaxed);
    network.update (p.xo, fs);

    const bool autoRelease = p.autoRelease;
    const float removed = 1.0f - 1.0f / p.ratio;
    const int numCh = std::min (numChannels, 2);

    if (feedAnalyser (channels, numChannels, numSamples))
    {
        int nonFinite = 0;
        for (int c = 0; c < numCh; ++c)
            nonFinite += nonfinite::silence (channels[c], numSamples);
        nonFiniteInputSamples.fetch_add ((std::uint64_t) nonFinite, std::memory_order_relaxed);
    }

    const auto targets = gainTargets (p);
    float att[kBands], rel[kBands], relSlow[kBands];
    bool active[kBands];
    for (int b = 0; b < kBands; ++b)
    {
        att[b] = decibels::smoothingCoefficient (p.att[b] * 0.001, fs);
        rel[b] = decibels::smoothingCoefficient (p.rel[b] * 0.001, fs);
        relSlow[b] = decibels::smoothingCoefficient (p.rel[b] * 0.001 * 6.0, fs);
        active[b] = ! p.byp[b];
    }

    const float c300 = decibels::smoothingCoefficient (0.3, fs);
    const float c20 = decibels::smoothingCoefficient (glide::kSeconds, fs);

    // The per-sample work runs in the build for this processor's instruction set. Band b
    // in lane b; the three spare lanes stay inactive and silent.
    EngineBlock block;
    block.channels = channels;
    block.numChannels = numChannels;
    block.numSamples = numSamples;
    block.network = &network;
    block.autoRelease = autoRelease;
    block.removed = removed;
    block.c300 = c300;
    block.c20 = c20;
    block.dryTarget = targets.dry;
    block.outTarget = targets.out;
    block.dryGain = dryGain;
    block.outGain = outGain;
    block.deltaTarget = targets.delta;
    block.deltaMix = deltaMix;
    block.bypassTarget = targets.bypass;
    block.bypassMix = bypassMix;
    block.inputTarget = targets.input;
    block.inputGain = inputGain;
    for (int b = 0; b < kBands; ++b)
    {
        block.thr[b] = p.thr[b];
        block.att[b] = att[b];
        block.rel[b] = rel[b];
        block.relSlow[b] = relSlow[b];
        block.bandMixTarget[b] = targets.mix[b];
        block.bandDryTarget[b] = targets.bandDry[b];
        block.active[b] = active[b] ? 1.0f : 0.0f;
        block.fast[b] = envelope[b].fast;
        block.slow[b] = envelope[b].slow;
        block.bandMixGain[b] = bandMixGain[b];
        block.bandDryGain[b] = bandDryGain[b];
    }
    lanebuilds::processBlock (block);

    float grMaxValues[kBands], peakMaxValues[kBands];
    for (int b = 0; b < kBands; ++b)
    {
        envelope[b].fast = block.fast[b];
        envelope[b].slow = block.slow[b];
        bandMixGain[b] = block.bandMixGain[b];
        bandDryGain[b] = block.bandDryGain[b];
        grMaxValues[b] = block.grMax[b];
        peakMaxValues[b] = block.peakMax[b];
    }
    dryGain = block.dryGain;
    outGain = block.outGain;
    // These glides end exactly where they go, so a finished delta or bypass costs nothing.
    const auto ended = [] (float glided, float target) { return std::abs (glided - target) < 1.0e-6f ? target : glided; };
    deltaMix = ended (block.deltaMix, targets.delta);
    bypassMix = ended (block.bypassMix, targets.bypass);
    // Unheard until the next bypass, which then starts from where Match puts it.
    inputGain = bypassMix == 0.0f && targets.bypass == 0.0f ? targets.input : block.inputGain;

    for (int c = numCh; c < numChannels; ++c)
        std::fill (channels[c], channels[c] + numSamples, 0.0f);

    publishMeters (channels, numChannels, numSamples, grMaxValues, peakMaxValues);
    recoverFromNonFinite();
}

bool MultibandEngine::feedAnalyser (const float* const* channels, int numChannels, int numSamples) noexcept
{
    const int numCh = std::min (numChannels, 2);
    const float divisor = numCh >= 2 ? (float) numCh : 1.0f;
    const int start = analyserWritePos.load (std::memory_order_relaxed);

    // A NaN or infinity in either channel makes the mix one too (two huge finite samples
    // may also sum to infinity, which only costs a look that finds nothing).
    std::uint32_t flags = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        float v = 0.0f;
        if (numChannels > 1)
            v = (channels[0][i] + channels[1][i]) / divisor;
        else if (numChannels == 1)
            v = channels[0][i];
        const auto f = nonfinite::flag (v);
        flags |= f;
        analyserFifo[(start + i) & kAnalyserMask].store (nonfinite::any (f) ? 0.0f : v, std::memory_order_relaxed);
    }
    analyserWritePos.store ((start + numSamples) & kAnalyserMask, std::memory_order_relaxed);
    return nonfinite::any (flags);
}

void MultibandEngine::publishMeters (float* const* channels, int numChannels, int numSamples,
                                     const float (&grMax)[kBands], const float (&peakMax)[kBands]) noexcept
{
    const auto channelPeakDb = [&] (int c) {
        if (c < 0 || c >= numChannels)
            return decibels::kMeterFloorDb;
        float peak = 0.0f;
        std::uint32_t flags = 0;
        for (int i = 0; i < numSamples; ++i)
        {
            peak = std::max (peak, std::abs (channels[c][i]));
            flags |= nonfinite::flag (channels[c][i]);
        }
        // Finite input near the largest float can still sum past it: never passed on.
        if (nonfinite::any (flags))
        {
            nonfinite::silence (channels[c], numSamples);
            peak = 0.0f;
            for (int i = 0; i < numSamples; ++i)
                peak = std::max (peak, std::abs (channels[c][i]));
        }
        return decibels::toMeterDb (peak);
    };

    const int numCh = std::min (numChannels, 2);
    outLevelDb[0].store (channelPeakDb (0));
    outLevelDb[1].store (channelPeakDb (std::min (1, numCh - 1)));

    for (int b = 0; b < kBands; ++b)
    {
        bandGainReductionDb[b].store (grMax[b]);
        bandLevelDb[b].store (decibels::toMeterDb (peakMax[b]));
    }
}

void MultibandEngine::recoverFromNonFinite() noexcept
{
    network.recoverFromNonFinite();
    // An infinite input drives an envelope to infinity, where it would stay.
    for (auto& env : envelope)
        if (! std::isfinite (env.fast + env.slow))
            env = {};
}
