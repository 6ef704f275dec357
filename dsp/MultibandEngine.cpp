#include "MultibandEngine.h"

#include "Decibels.h"
#include "DenormalGuard.h"
#include "GainComputer.h"
#include "BandLanes.h"
#include "CrossoverSplit.h"

#include <algorithm>
#include <cmath>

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

    for (int b = 0; b < kBands; ++b)
    {
        envelope[b] = {};
        // The raw band level, without the offset or the off and bypass tests: the first
        // block glides to the exact targets.
        bandMixGain[b] = decibels::toGain (params.lvl[b]);
        bandDryGain[b] = 1.0f;
    }
    dryGain = decibels::toGain (params.dry);
    outGain = decibels::toGain (params.out);
}

BRAIDWELL_WIDE_LANES void MultibandEngine::process (float* const* channels, int numChannels, int numSamples,
                               const EngineParameters& p) noexcept
{
    DenormalGuard noDenormals;

    const double fs = sampleRate.load (std::memory_order_relaxed);
    network.update (p.xo, fs);

    const bool globalBypass = p.bypass;
    const bool autoRelease = p.autoRelease;
    const float removed = 1.0f - 1.0f / p.ratio;
    const int numCh = std::min (numChannels, 2);

    feedAnalyser (channels, numChannels, numSamples);

    bool soloMode = false;
    for (bool s : p.solo)
        soloMode = soloMode || s;
    soloMode = soloMode && ! globalBypass;

    float att[kBands], rel[kBands], relSlow[kBands], mixTarget[kBands], dryTarget[kBands];
    bool active[kBands];
    for (int b = 0; b < kBands; ++b)
    {
        att[b] = decibels::smoothingCoefficient (p.att[b] * 0.001, fs);
        rel[b] = decibels::smoothingCoefficient (p.rel[b] * 0.001, fs);
        relSlow[b] = decibels::smoothingCoefficient (p.rel[b] * 0.001 * 6.0, fs);
        active[b] = ! p.byp[b];

        const bool levelOff = p.lvl[b] <= params::kLevel.offAtOrBelow;
        mixTarget[b] = (globalBypass || ! active[b] || levelOff) ? 0.0f
                                                                 : decibels::toGain (std::min (p.lvl[b] + p.lvlAll, 24.0f));
        dryTarget[b] = 1.0f;

        if (soloMode)
        {
            const bool soloed = p.solo[b];
            mixTarget[b] = soloed && active[b] ? 1.0f : 0.0f;
            dryTarget[b] = soloed && ! active[b] ? 1.0f : 0.0f;
        }
    }

    const float c300 = decibels::smoothingCoefficient (0.3, fs);
    const float c20 = decibels::smoothingCoefficient (0.02, fs);

    float dryT = 1.0f, outT = 1.0f;
    if (! globalBypass)
    {
        dryT = p.dry <= params::kDry.offAtOrBelow ? 0.0f : decibels::toGain (p.dry);
        outT = decibels::toGain (p.out);
    }
    // Soloed bands are heard at unity whatever "dry" is. The dry scaling glides there, as
    // every level does, rather than dropping out of the band gains in one sample.
    if (soloMode)
        dryT = 1.0f;

    // Band b in lane b; the three spare lanes stay inactive and silent.
    using namespace bandlanes;
    const auto lanes = [] (const float* v) { return V { v[0], v[1], v[2], v[3], v[4], 0, 0, 0 }; };
    float activeValues[kBands], fastValues[kBands], slowValues[kBands];
    for (int b = 0; b < kBands; ++b)
    {
        activeValues[b] = active[b] ? 1.0f : 0.0f;
        fastValues[b] = envelope[b].fast;
        slowValues[b] = envelope[b].slow;
    }
    const V thrV = lanes (p.thr), attV = lanes (att), relV = lanes (rel), relSlowV = lanes (relSlow);
    const V mixTargetV = lanes (mixTarget), dryTargetV = lanes (dryTarget), activeV = lanes (activeValues);
    const V removedV = splat (removed), c300V = splat (c300), c20V = splat (c20);
    V fast = lanes (fastValues), slow = lanes (slowValues);
    V mixGain = lanes (bandMixGain), bandDry = lanes (bandDryGain);
    V grMax {}, peakMax {};

    for (int i = 0; i < numSamples; ++i)
    {
        Lanes bands[kBands] = {};
        if (numCh > 0)
            network.split (channels[0][i], numCh > 1 ? channels[1][i] : 0.0f, bands);

        dryGain = dryGain * c20 + (1.0f - c20) * dryT;
        outGain = outGain * c20 + (1.0f - c20) * outT;

        // Each band arrives as { left, left, right, right }: gather the lefts and the rights.
        const Lanes lowPair = __builtin_shufflevector (bands[0], bands[1], 0, 4, 2, 6);
        const Lanes highPair = __builtin_shufflevector (bands[2], bands[3], 0, 4, 2, 6);
        const Lanes lastBand = __builtin_shufflevector (bands[4], Lanes {}, 0, 2, 4, 4);
        const Lanes lefts = __builtin_shufflevector (lowPair, highPair, 0, 1, 4, 5);
        const Lanes rights = __builtin_shufflevector (lowPair, highPair, 2, 3, 6, 7);
        const V left = __builtin_shufflevector (lefts, lastBand, 0, 1, 2, 3, 4, 6, 6, 6);
        const V right = __builtin_shufflevector (rights, lastBand, 0, 1, 2, 3, 5, 6, 6, 6);

        // The right lanes are 0 for mono, so the linked detector reads the left alone.
        const V peak = max (abs (left), abs (right));
        peakMax = max (peakMax, peak);

        const V over = lanemath::decibels (peak + 1e-9f) - thrV;
        const V gr = lanemath::select (activeV != 0.0f, softKneeReductionDb (over, removedV), V {});
        const V e = autoRelease ? automatic (fast, slow, gr, attV, relV, relSlowV, c300V)
                                : manual (fast, slow, gr, attV, relV);
        grMax = max (grMax, e);

        mixGain = mixGain * c20V + (1.0f - c20V) * mixTargetV;
        bandDry = bandDry * c20V + (1.0f - c20V) * dryTargetV;
        const V gain = bandDry * dryGain + mixGain * lanemath::gainFromDecibels (-e);

        if (numChannels > 0)
        {
            const V l = left * gain, r = right * gain;
            channels[0][i] = ((((l[0] + l[1]) + l[2]) + l[3]) + l[4]) * outGain;
            if (numChannels != 1)
                channels[1][i] = ((((r[0] + r[1]) + r[2]) + r[3]) + r[4]) * outGain;
        }
    }

    float grMaxValues[kBands], peakMaxValues[kBands];
    for (int b = 0; b < kBands; ++b)
    {
        envelope[b].fast = fast[b];
        envelope[b].slow = slow[b];
        bandMixGain[b] = mixGain[b];
        bandDryGain[b] = bandDry[b];
        grMaxValues[b] = grMax[b];
        peakMaxValues[b] = peakMax[b];
    }

    for (int c = numCh; c < numChannels; ++c)
        std::fill (channels[c], channels[c] + numSamples, 0.0f);

    publishMeters (channels, numChannels, numSamples, grMaxValues, peakMaxValues);
    recoverFromNonFinite();
}

void MultibandEngine::feedAnalyser (const float* const* channels, int numChannels, int numSamples) noexcept
{
    const int numCh = std::min (numChannels, 2);
    const float divisor = numCh >= 2 ? (float) numCh : 1.0f;
    const int start = analyserWritePos.load (std::memory_order_relaxed);

    for (int i = 0; i < numSamples; ++i)
    {
        float v = 0.0f;
        if (numChannels > 1)
            v = (channels[0][i] + channels[1][i]) / divisor;
        else if (numChannels == 1)
            v = channels[0][i];
        analyserFifo[(start + i) & kAnalyserMask].store (v, std::memory_order_relaxed);
    }
    analyserWritePos.store ((start + numSamples) & kAnalyserMask, std::memory_order_relaxed);
}

void MultibandEngine::publishMeters (const float* const* channels, int numChannels, int numSamples,
                                     const float (&grMax)[kBands], const float (&peakMax)[kBands]) noexcept
{
    const auto channelPeakDb = [&] (int c) {
        if (c < 0 || c >= numChannels)
            return decibels::kMeterFloorDb;
        float peak = 0.0f;
        for (int i = 0; i < numSamples; ++i)
            peak = std::max (peak, std::abs (channels[c][i]));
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
