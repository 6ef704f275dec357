#pragma once

// The per-sample work of MultibandEngine::process, built once per instruction set: each
// EngineLanes*.cpp includes this inside its own namespace with its own compiler options,
// and LaneBuilds picks the build the processor runs best.
//
// A block runs in chunks of samples, one pass at a time: the split of every sample, the
// detectors and gain computers, the envelopes with the glides, then the gains and the mix.
// Within a pass only the filter, envelope and glide states link one sample to the next,
// so the processor overlaps the work of many samples instead of waiting on one sample's
// long chain (split, log, envelope, exp) at a time. Every lane does the same operations
// in the same order as the one-sample-at-a-time form, so the result is the same to the bit.

#include "BandLanes.h"
#include "CrossoverSplit.h"
#include "EngineBlock.h"
#include "ParameterTable.h"

#ifndef BRAIDWELL_LANES_NAMESPACE
 #error "Define BRAIDWELL_LANES_NAMESPACE before including EngineLanes.h"
#endif

namespace BRAIDWELL_LANES_NAMESPACE
{
void processBlock (EngineBlock& block) noexcept;

namespace
{
// A chunk stores five floats per sample, one per band: the passes that treat every band
// and sample alike then waste no lanes. While a crossover glides, a chunk also ends where
// the glide's step does.
constexpr int kBands = params::kNumBands;
constexpr int kBandLanes = EngineBlock::kLanes;
// Room for a vector of eight lanes stored at the last sample.
constexpr int kSlack = kBandLanes - kBands;
constexpr int kChunk = 32;

template <typename V> constexpr int kWidth = (int) (sizeof (V) / sizeof (float));
// An array whose length depends on the lane width.
template <typename T, int length> using LaneArray = T[(unsigned) length];

// Per-band values for vectors of P lanes laid over a chunk's five floats per sample: five
// vectors cover P samples, and lane l of vector k holds band (k P + l) mod 5.
template <typename P>
struct Periodic
{
    static constexpr int kPhases = kBands;
    LaneArray<P, kPhases> phase;

    explicit Periodic (const float (&v)[kBandLanes]) noexcept
    {
        for (int k = 0; k < kPhases; ++k)
        {
            LaneArray<float, kWidth<P>> lanes;
            for (int l = 0; l < kWidth<P>; ++l)
                lanes[l] = v[(k * kWidth<P> + l) % kBands];
            phase[k] = loadLanes<P> (lanes);
        }
    }
};

// Whole vectors of sixteen lanes fill a chunk.
static_assert (kChunk % 16 == 0);

// What a glide's split reads when the block brings no channels: the glide still advances.
constexpr float kSilence[kChunk] {};

struct Chunk
{
    static constexpr int kFloats = kChunk * kBands + kSlack;
    // [sample][band]
    alignas (64) float left[kFloats] {};  // band, then band times gain
    alignas (64) float right[kFloats] {};
    alignas (64) float reduction[kFloats] {}; // gain reduction
    alignas (64) float envelope[kFloats] {};  // each detector's envelope, dB of reduction
    alignas (64) float mix[kFloats] {};       // smoothed band levels
    alignas (64) float dry[kFloats] {};       // smoothed dry part
    alignas (64) float deltaOffset[kFloats] {}; // the level taken off each band's gain for delta
    float outGain[kChunk] {};
    float inputGain[kChunk] {}; // the input's share of the output, while bypassing
};

// Detector and gain computer, every lane independent of every other sample.
template <typename P>
void reductions (Chunk& c, int steps, const Periodic<P>& thr, const Periodic<P>& removed, const Periodic<P>& active,
                 LaneArray<P, kBands>& peakMax) noexcept
{
    using namespace bandlanes;
    for (int at = 0, step = 0; step < steps; ++step)
        for (int k = 0; k < kBands; ++k, at += kWidth<P>)
        {
            // The right lanes are 0 for mono, so the linked detector reads the left alone.
            const P peak = max (abs (loadLanes<P> (c.left + at)), abs (loadLanes<P> (c.right + at)));
            peakMax[k] = max (peakMax[k], peak);
            const P over = lanemath::decibels (peak + 1e-9f) - thr.phase[k];
            const P gr = lanemath::select (active.phase[k] != 0.0f, softKneeReductionDb (over, removed.phase[k]), P {});
            storeLanes (c.reduction + at, gr);
        }
}

// The envelopes, one per detector: each sample's follows from the one before. D holds
// band b in lane b of eight; where the last vector reaches into the next sample's floats,
// the next sample overwrites what it stored there.
template <typename D, bool autoRelease>
struct Envelopes
{
    static constexpr int kGroups = kBandLanes / kWidth<D>;
    LaneArray<D, kGroups> att, rel, relSlow, fast, slow;
    LaneArray<D, kGroups> grMax {};
    D c300;

    explicit Envelopes (const EngineBlock::Envelopes& b) noexcept : c300 (bandlanes::splat<D> (b.c300))
    {
        for (int g = 0; g < kGroups; ++g)
        {
            const int at = g * kWidth<D>;
            att[g] = loadLanes<D> (b.att + at);
            rel[g] = loadLanes<D> (b.rel + at);
            relSlow[g] = loadLanes<D> (b.relSlow + at);
            fast[g] = loadLanes<D> (b.fast + at);
            slow[g] = loadLanes<D> (b.slow + at);
        }
    }

    // Sample i's reductions to its envelopes, in `envelope`.
    BRAIDWELL_LANE_INLINE void run (Chunk& c, int i) noexcept
    {
        using namespace bandlanes;
        for (int g = 0; g < kGroups; ++g)
        {
            const int at = i * kBands + g * kWidth<D>;
            const D gr = loadLanes<D> (c.reduction + at);
            const D e = autoRelease ? automatic (fast[g], slow[g], gr, att[g], rel[g], relSlow[g], c300)
                                    : manual (fast[g], slow[g], gr, att[g], rel[g]);
            grMax[g] = max (grMax[g], e);
            storeLanes (c.envelope + at, e);
        }
    }

    void finish (EngineBlock::Envelopes& b) const noexcept
    {
        for (int g = 0; g < kGroups; ++g)
        {
            const int at = g * kWidth<D>;
            storeLanes (b.fast + at, fast[g]);
            storeLanes (b.slow + at, slow[g]);
            storeLanes (b.grMax + at, grMax[g]);
        }
    }
};

// The gains gliding to their targets one step per sample, per band and global, however
// many detectors feed the bands. D as for the envelopes. listening: the delta or the
// bypass is heard, or on its way in or out.
template <typename D, bool listening>
struct Glides
{
    static constexpr int kGroups = kBandLanes / kWidth<D>;
    LaneArray<D, kGroups> mixTarget, dryTarget, mixGain, bandDry;
    D c20;
    float c20Scalar, dryTarget1, outTarget1, dryGain, outGain, deltaTarget, deltaMix;
    // The bypass glides as its distance to where it goes, so it arrives there exactly: a
    // float one-pole stalls short of 1, and the input itself would never be heard alone.
    float bypassTarget, bypassToGo, inputTarget, inputGain;

    explicit Glides (const EngineBlock::Glides& b) noexcept
        : c20 (bandlanes::splat<D> (b.c20)), c20Scalar (b.c20), dryTarget1 (b.target.dry), outTarget1 (b.target.out),
          dryGain (b.now.dry), outGain (b.now.out), deltaTarget (b.target.delta), deltaMix (b.now.delta),
          bypassTarget (b.target.bypass), bypassToGo (b.target.bypass - b.now.bypass), inputTarget (b.target.input),
          inputGain (b.now.input)
    {
        for (int g = 0; g < kGroups; ++g)
        {
            const int at = g * kWidth<D>;
            mixTarget[g] = loadLanes<D> (b.target.bandMix + at);
            dryTarget[g] = loadLanes<D> (b.target.bandDry + at);
            mixGain[g] = loadLanes<D> (b.now.bandMix + at);
            bandDry[g] = loadLanes<D> (b.now.bandDry + at);
        }
    }

    // Sample i's gains: each band's mix and dry part, and the output's and the input's.
    BRAIDWELL_LANE_INLINE void run (Chunk& c, int i) noexcept
    {
        dryGain = dryGain * c20Scalar + (1.0f - c20Scalar) * dryTarget1;
        outGain = outGain * c20Scalar + (1.0f - c20Scalar) * outTarget1;
        c.outGain[i] = outGain;
        // Delta: each band's gain less deltaMix, the dry part faded out with it. Bypass:
        // the input itself faded in (at its own gain) as the processed sound fades out.
        float keep = 1.0f;
        if constexpr (listening)
        {
            deltaMix = deltaMix * c20Scalar + (1.0f - c20Scalar) * deltaTarget;
            keep = 1.0f - deltaMix;
            bypassToGo = bypassToGo * c20Scalar;
            const float bypassMix = bypassTarget - bypassToGo;
            inputGain = inputGain * c20Scalar + (1.0f - c20Scalar) * inputTarget;
            c.outGain[i] = outGain * (1.0f - bypassMix);
            c.inputGain[i] = inputGain * bypassMix;
        }
        for (int g = 0; g < kGroups; ++g)
        {
            const int at = i * kBands + g * kWidth<D>;
            mixGain[g] = mixGain[g] * c20 + (1.0f - c20) * mixTarget[g];
            bandDry[g] = bandDry[g] * c20 + (1.0f - c20) * dryTarget[g];
            storeLanes (c.mix + at, mixGain[g]);
            if constexpr (listening)
            {
                storeLanes (c.dry + at, bandDry[g] * dryGain * keep);
                storeLanes (c.deltaOffset + at, mixGain[g] * deltaMix);
            }
            else
            {
                storeLanes (c.dry + at, bandDry[g] * dryGain);
            }
        }
    }

    void finish (EngineBlock::Glides& b) const noexcept
    {
        for (int g = 0; g < kGroups; ++g)
        {
            const int at = g * kWidth<D>;
            storeLanes (b.now.bandMix + at, mixGain[g]);
            storeLanes (b.now.bandDry + at, bandDry[g]);
        }
        b.now.dry = dryGain;
        b.now.out = outGain;
        b.now.delta = deltaMix;
        b.now.bypass = bypassTarget - bypassToGo;
        b.now.input = inputGain;
    }
};

// Each band's gain from its envelope, and the bands times their gains (left in `left`
// and `right`), every lane independent.
template <typename P, bool listening>
void gains (Chunk& c, int steps) noexcept
{
    for (int at = 0; at < steps * kBands * kWidth<P>; at += kWidth<P>)
    {
        const P e = loadLanes<P> (c.envelope + at);
        P gain = loadLanes<P> (c.dry + at) + loadLanes<P> (c.mix + at) * lanemath::gainFromDecibels (-e);
        if constexpr (listening)
            gain = gain - loadLanes<P> (c.deltaOffset + at);
        storeLanes (c.left + at, loadLanes<P> (c.left + at) * gain);
        storeLanes (c.right + at, loadLanes<P> (c.right + at) * gain);
    }
}

// The gained bands summed in band order, and while bypassing the input (which the
// channels still hold: the split read it, nothing has written there since).
template <bool listening>
void mix (const Chunk& c, float* const* channels, int numChannels, int start, int numSamples) noexcept
{
    const auto sum = [] (const float* bands, int i) {
        const float* x = bands + i * kBands;
        return (((x[0] + x[1]) + x[2]) + x[3]) + x[4];
    };
    if constexpr (listening)
    {
        const float* const bands[] = { c.left, c.right };
        for (int ch = 0; ch < (numChannels < 2 ? numChannels : 2); ++ch)
            for (int i = 0; i < numSamples; ++i)
            {
                float& sample = channels[ch][start + i];
                sample = sum (bands[ch], i) * c.outGain[i] + sample * c.inputGain[i];
            }
        return;
    }
    if (numChannels > 0)
        for (int i = 0; i < numSamples; ++i)
            channels[0][start + i] = sum (c.left, i) * c.outGain[i];
    if (numChannels > 1)
        for (int i = 0; i < numSamples; ++i)
            channels[1][start + i] = sum (c.right, i) * c.outGain[i];
}

// Split: the crossover shape; D: the envelopes' vectors; P: the independent passes'
// vectors; gliding: a crossover glides (its sections move on every sample).
template <template <bool> class Split, typename D, typename P, bool autoRelease, bool listening, bool gliding>
void run (EngineBlock& b) noexcept
{
    const int numCh = b.numChannels < 2 ? b.numChannels : 2;
    CrossoverNetwork& network = *b.network;

    Split<gliding> split;
    split.load (network);
    Envelopes<D, autoRelease> envelopes (b.envelopes);
    Glides<D, listening> glides (b.glides);
    const Periodic<P> thr (b.thr), removed (b.removed), active (b.active);
    LaneArray<P, kBands> peakMax {};
    Chunk c;

    for (int start = 0, n = 0; start < b.numSamples; start += n)
    {
        n = b.numSamples - start < kChunk ? b.numSamples - start : kChunk;
        const int stepLeft = gliding ? network.glideStepSamplesLeft() : 0;
        if (stepLeft > 0 && stepLeft < n)
            n = stepLeft;
        // Vectors of P lanes take P samples at a time.
        const int steps = (n + kWidth<P> - 1) / kWidth<P>;

        if (numCh > 0)
            crossoversplit::splitSamples (split, b.channels[0] + start, numCh > 1 ? b.channels[1] + start : nullptr, n,
                                          c.left, c.right, kBands);
        else if (gliding)
            crossoversplit::splitSamples (split, kSilence, nullptr, n, c.left, c.right, kBands);
        else
            for (int i = 0; i < n * kBands; ++i)
                c.left[i] = c.right[i] = 0.0f;
        if (stepLeft > 0)
        {
            const bool stepEnds = n == stepLeft;
            if (stepEnds)
                split.store (network);
            network.glideStepRan (n);
            if (stepEnds)
                split.load (network);
        }
        // Samples past the end that a whole vector reads must not raise the peaks.
        for (int i = n * kBands; i < steps * kWidth<P> * kBands; ++i)
            c.left[i] = c.right[i] = 0.0f;

        reductions (c, steps, thr, removed, active, peakMax);
        // Each is a chain from one sample to the next: side by side, the processor runs
        // both chains at once.
        for (int i = 0; i < n; ++i)
        {
            envelopes.run (c, i);
            glides.run (c, i);
        }
        gains<P, listening> (c, steps);
        mix<listening> (c, b.channels, b.numChannels, start, n);
    }

    split.store (network);
    envelopes.finish (b.envelopes);
    glides.finish (b.glides);
    LaneArray<float, kBands * kWidth<P>> peaks;
    for (int k = 0; k < kBands; ++k)
        storeLanes (peaks + k * kWidth<P>, peakMax[k]);
    for (int band = 0; band < kBands; ++band)
    {
        b.peakMax[band] = peaks[band];
        for (int more = band + kBands; more < kBands * kWidth<P>; more += kBands)
            b.peakMax[band] = peaks[more] > b.peakMax[band] ? peaks[more] : b.peakMax[band];
    }
}

template <template <bool> class Split, typename D, typename P, bool gliding>
void runGliding (EngineBlock& b) noexcept
{
    // Delta and bypass cost a little per sample: only blocks that play some of them pay.
    const EngineBlock::Gains &target = b.glides.target, &now = b.glides.now;
    const bool listening = target.delta != 0.0f || now.delta != 0.0f || target.bypass != 0.0f || now.bypass != 0.0f;
    if (b.envelopes.autoRelease)
        listening ? run<Split, D, P, true, true, gliding> (b) : run<Split, D, P, true, false, gliding> (b);
    else
        listening ? run<Split, D, P, false, true, gliding> (b) : run<Split, D, P, false, false, gliding> (b);
}

template <template <bool> class Split, typename D, typename P>
void runBlock (EngineBlock& b) noexcept
{
    // Moving sections cost more per sample: only blocks where a crossover glides pay.
    if (b.network->glideStepSamplesLeft() > 0)
        runGliding<Split, D, P, true> (b);
    else
        runGliding<Split, D, P, false> (b);
}
} // namespace
} // namespace BRAIDWELL_LANES_NAMESPACE
