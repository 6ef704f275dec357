#include "MultibandEngine.h"

#include "Decibels.h"
#include "DenormalGuard.h"
#include "GainComputer.h"
#include "LaneMath.h"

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

void MultibandEngine::process (float* const* channels, int numChannels, int numSamples,
                               const EngineParameters& p) noexcept
{
    DenormalGuard noDenormals;

    const double fs = sampleRate.load (std::memory_order_relaxed);
    network.update (p.xo, fs);

    const bool globalBypass = p.bypass > 0.5f;
    const bool autoRelease = p.autoRelease > 0.5f;
    const float removed = 1.0f - 1.0f / p.ratio;
    const int numCh = std::min (numChannels, 2);

    feedAnalyser (channels, numChannels, numSamples);

    bool soloMode = false;
    for (float s : p.solo)
        soloMode = soloMode || s > 0.5f;
    soloMode = soloMode && ! globalBypass;

    float att[kBands], rel[kBands], relSlow[kBands], mixTarget[kBands], dryTarget[kBands];
    bool active[kBands];
    for (int b = 0; b < kBands; ++b)
    {
        att[b] = decibels::smoothingCoefficient (p.att[b] * 0.001, fs);
        rel[b] = decibels::smoothingCoefficient (p.rel[b] * 0.001, fs);
        relSlow[b] = decibels::smoothingCoefficient (p.rel[b] * 0.001 * 6.0, fs);
        active[b] = p.byp[b] <= 0.5f;

        const bool levelOff = p.lvl[b] <= decibels::kLevelOffDb;
        mixTarget[b] = (globalBypass || ! active[b] || levelOff) ? 0.0f
                                                                 : decibels::toGain (std::min (p.lvl[b] + p.lvlAll, 24.0f));
        dryTarget[b] = 1.0f;

        if (soloMode)
        {
            const bool soloed = p.solo[b] > 0.5f;
            mixTarget[b] = soloed && active[b] ? 1.0f : 0.0f;
            dryTarget[b] = soloed && ! active[b] ? 1.0f : 0.0f;
        }
    }

    const float c300 = decibels::smoothingCoefficient (0.3, fs);
    const float c20 = decibels::smoothingCoefficient (0.02, fs);

    float dryT = 1.0f, outT = 1.0f;
    if (! globalBypass)
    {
        dryT = p.dry <= decibels::kLevelOffDb ? 0.0f : decibels::toGain (p.dry);
        outT = decibels::toGain (p.out);
    }

    float grMax[kBands] = {};
    float peakMax[kBands] = {};

    for (int i = 0; i < numSamples; ++i)
    {
        float band[kBands][2] = {};
        if (numCh > 0)
            network.split (channels[0][i], numCh > 1 ? channels[1][i] : 0.0f, band);

        dryGain = dryGain * c20 + (1.0f - c20) * dryT;
        outGain = outGain * c20 + (1.0f - c20) * outT;

        // Lanes 0-3 hold bands 1-4, lane 4 band 5; the rest are padding.
        Lanes peakLanes[2] = { { 0, 0, 0, 0 }, { 0, 1, 1, 1 } };
        for (int b = 0; b < kBands; ++b)
        {
            float peak = std::abs (band[b][0]);
            if (numChannels >= 2)
                peak = std::max (peak, std::abs (band[b][1]));
            peakLanes[b >> 2][b & 3] = peak;
            peakMax[b] = std::max (peakMax[b], peak);
        }

        Lanes levelDb[2], reduction[2] = {};
        for (int h = 0; h < 2; ++h)
            levelDb[h] = lanemath::decibels (peakLanes[h] + 1e-9f);

        for (int b = 0; b < kBands; ++b)
        {
            const float gr = active[b] ? softKneeReductionDb (levelDb[b >> 2][b & 3] - p.thr[b], removed) : 0.0f;
            const float e = autoRelease ? envelope[b].automatic (gr, att[b], rel[b], relSlow[b], c300)
                                        : envelope[b].manual (gr, att[b], rel[b]);
            reduction[b >> 2][b & 3] = -e;
            grMax[b] = std::max (grMax[b], e);
        }

        Lanes compressedGain[2];
        for (int h = 0; h < 2; ++h)
            compressedGain[h] = lanemath::gainFromDecibels (reduction[h]);

        float acc0 = 0.0f, acc1 = 0.0f;
        for (int b = 0; b < kBands; ++b)
        {
            bandMixGain[b] = bandMixGain[b] * c20 + (1.0f - c20) * mixTarget[b];
            bandDryGain[b] = bandDryGain[b] * c20 + (1.0f - c20) * dryTarget[b];
            const float dryPart = soloMode ? bandDryGain[b] : bandDryGain[b] * dryGain;
            const float g = dryPart + bandMixGain[b] * compressedGain[b >> 2][b & 3];
            acc0 += band[b][0] * g;
            acc1 += band[b][1] * g;
        }

        if (numChannels > 0)
        {
            channels[0][i] = acc0 * outGain;
            if (numChannels != 1)
                channels[1][i] = acc1 * outGain;
        }
    }

    for (int c = numCh; c < numChannels; ++c)
        std::fill (channels[c], channels[c] + numSamples, 0.0f);

    publishMeters (channels, numChannels, numSamples, grMax, peakMax);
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
