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

#include <type_traits>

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

    Periodic() noexcept = default;
    explicit Periodic (const float (&v)[kBandLanes]) noexcept { load (v); }

    // v, less `less` where given.
    void load (const float (&v)[kBandLanes], const float (*less)[kBandLanes] = nullptr) noexcept
    {
        for (int k = 0; k < kPhases; ++k)
        {
            LaneArray<float, kWidth<P>> lanes;
            for (int l = 0; l < kWidth<P>; ++l)
            {
                const int band = (k * kWidth<P> + l) % kBands;
                lanes[l] = less != nullptr ? v[band] - (*less)[band] : v[band];
            }
            phase[k] = loadLanes<P> (lanes);
        }
    }
};

// Whole vectors of sixteen lanes fill a chunk.
static_assert (kChunk % 16 == 0);

// What a glide's split reads when the block brings no channels: the glide still advances.
constexpr float kSilence[kChunk] {};

// One stereo mode's view of a chunk: its two channels' bands, and its detectors'.
struct Bands
{
    static constexpr int kFloats = kChunk * kBands + kSlack;
    // [sample][band]
    alignas (64) float left[kFloats] {};  // band (mid in Mid/Side), then band times gain
    alignas (64) float right[kFloats] {}; // (side)
    // Per detector channel (channel 0's alone while linked): gain reduction, and its envelope
    // in dB of reduction.
    alignas (64) float reduction[EngineBlock::kChannels][kFloats] {};
    alignas (64) float envelope[EngineBlock::kChannels][kFloats] {};
};

struct Chunk
{
    static constexpr int kFloats = Bands::kFloats;
    Bands bands;
    alignas (64) float mix[kFloats] {};       // smoothed band levels
    alignas (64) float dry[kFloats] {};       // smoothed dry part
    alignas (64) float deltaOffset[kFloats] {}; // the level taken off each band's gain for delta
    float outGain[kChunk] {};
    float inputGain[kChunk] {}; // the input's share of the output, while bypassing
};

// How one mode's detectors read a chunk's bands, per detector channel.
template <typename P>
struct Detectors
{
    Periodic<P> thr, removed, active[EngineBlock::kChannels], focus[EngineBlock::kChannels], focusMoves[EngineBlock::kChannels];
    LaneArray<P, kBands> peakMax[EngineBlock::kChannels] {};
    // While a focus moves: each float's step of the way, [sample][band].
    const float* focusSteps = nullptr;

    // Built in place: no temporary vectors, whose stack slots a sanitizer's stack may not
    // align as they need.
    Detectors (const EngineBlock& b, const EngineBlock::Mode& m) noexcept : thr (b.thr), removed (b.removed)
    {
        for (int ch = 0; ch < EngineBlock::kChannels; ++ch)
        {
            active[ch].load (m.active[ch]);
            focus[ch].load (m.focusFrom[ch]);
            focusMoves[ch].load (m.focusTo[ch], &m.focusFrom[ch]);
        }
    }

    // Detector and gain computer, every lane independent of every other sample. Linked:
    // one detector of the larger channel (the right lanes are 0 for mono, so it reads the
    // left alone); per channel: one for each. Out of line: inlined, it costs the split's
    // loop registers (spilled state on its chain from one sample to the next).
    // focused: the mode has a focus (Mid/Side); every other takes all of its reduction.
    template <bool perChannel, bool focused = false>
    BRAIDWELL_LANE_OUTLINE void run (Bands& x, int steps) noexcept
    {
        using namespace bandlanes;
        for (int at = 0, step = 0; step < steps; ++step)
            for (int k = 0; k < kBands; ++k, at += kWidth<P>)
            {
                const P left = abs (loadLanes<P> (x.left + at)), right = abs (loadLanes<P> (x.right + at));
                if constexpr (perChannel)
                {
                    reduce<focused> (x, at, k, 0, left);
                    reduce<focused> (x, at, k, 1, right);
                }
                else
                {
                    reduce<false> (x, at, k, 0, max (left, right));
                }
            }
    }

    // Per channel, in Mid/Side or not.
    void runPerChannel (Bands& x, bool midSide, int steps) noexcept
    {
        midSide ? run<true, true> (x, steps) : run<true, false> (x, steps);
    }

    template <bool focused>
    BRAIDWELL_LANE_INLINE void reduce (Bands& x, int at, int k, int ch, P peak) noexcept
    {
        using namespace bandlanes;
        peakMax[ch][k] = max (peakMax[ch][k], peak);
        const P over = lanemath::decibels (peak + 1e-9f) - thr.phase[k];
        P gr = softKneeReductionDb (over, removed.phase[k]);
        if constexpr (focused)
            gr = gr * (focusSteps != nullptr ? focus[ch].phase[k] + focusMoves[ch].phase[k] * loadLanes<P> (focusSteps + at) : focus[ch].phase[k]);
        storeLanes (x.reduction[ch] + at, lanemath::select (active[ch].phase[k] != 0.0f, gr, P {}));
    }

    // Each band's largest peak over the block, per channel.
    void finish (float (&peaks)[EngineBlock::kChannels][EngineBlock::kLanes], unsigned channels) const noexcept
    {
        for (unsigned ch = 0; ch < channels; ++ch)
        {
            LaneArray<float, kBands * kWidth<P>> lanes;
            for (int k = 0; k < kBands; ++k)
                storeLanes (lanes + k * kWidth<P>, peakMax[ch][k]);
            for (int band = 0; band < kBands; ++band)
            {
                peaks[ch][band] = lanes[band];
                for (int more = band + kBands; more < kBands * kWidth<P>; more += kBands)
                    peaks[ch][band] = lanes[more] > peaks[ch][band] ? lanes[more] : peaks[ch][band];
            }
        }
    }
};

// Mid and side of each band, in place: the crossovers are linear, so these are the bands
// of the mid and side signals.
template <typename P>
void toMidSide (Bands& x, int steps) noexcept
{
    for (int at = 0; at < steps * kBands * kWidth<P>; at += kWidth<P>)
    {
        const P left = loadLanes<P> (x.left + at), right = loadLanes<P> (x.right + at);
        storeLanes (x.left + at, (left + right) * 0.5f);
        storeLanes (x.right + at, (left - right) * 0.5f);
    }
}

// The envelopes, one per detector channel and band: each sample's follows from the one
// before. D holds band b in lane b of eight; where the last vector reaches into the next
// sample's floats, the next sample overwrites what it stored there.
template <typename D, bool autoRelease, unsigned channels>
struct Envelopes
{
    static constexpr int kGroups = kBandLanes / kWidth<D>;
    LaneArray<D, kGroups> att, rel, relSlow;
    LaneArray<D, kGroups> fast[channels], slow[channels];
    LaneArray<D, kGroups> grMax[channels] {};
    D c300;

    Envelopes (const EngineBlock::Envelopes& b, const EngineBlock::Mode& m) noexcept : c300 (bandlanes::splat<D> (b.c300))
    {
        for (int g = 0; g < kGroups; ++g)
        {
            const int at = g * kWidth<D>;
            att[g] = loadLanes<D> (b.att + at);
            rel[g] = loadLanes<D> (b.rel + at);
            relSlow[g] = loadLanes<D> (b.relSlow + at);
            for (unsigned ch = 0; ch < channels; ++ch)
            {
                fast[ch][g] = loadLanes<D> (m.fast[ch] + at);
                slow[ch][g] = loadLanes<D> (m.slow[ch] + at);
            }
        }
    }

    // Sample i's reductions to its envelopes, in `envelope`.
    BRAIDWELL_LANE_INLINE void run (Bands& x, int i) noexcept
    {
        using namespace bandlanes;
        for (unsigned ch = 0; ch < channels; ++ch)
            for (int g = 0; g < kGroups; ++g)
            {
                const int at = i * kBands + g * kWidth<D>;
                const D gr = loadLanes<D> (x.reduction[ch] + at);
                const D e = autoRelease ? automatic (fast[ch][g], slow[ch][g], gr, att[g], rel[g], relSlow[g], c300)
                                        : manual (fast[ch][g], slow[ch][g], gr, att[g], rel[g]);
                grMax[ch][g] = max (grMax[ch][g], e);
                storeLanes (x.envelope[ch] + at, e);
            }
    }

    void finish (EngineBlock::Mode& m, float (&largest)[EngineBlock::kChannels][EngineBlock::kLanes]) const noexcept
    {
        for (unsigned ch = 0; ch < channels; ++ch)
            for (int g = 0; g < kGroups; ++g)
            {
                const int at = g * kWidth<D>;
                storeLanes (m.fast[ch] + at, fast[ch][g]);
                storeLanes (m.slow[ch] + at, slow[ch][g]);
                storeLanes (largest[ch] + at, grMax[ch][g]);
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
// and `right`), every lane independent. Linked, channel 0's envelope gains both channels.
template <typename P, bool listening, bool perChannel>
void gains (Bands& x, const Chunk& c, int steps) noexcept
{
    for (int at = 0; at < steps * kBands * kWidth<P>; at += kWidth<P>)
    {
        const P dry = loadLanes<P> (c.dry + at), mix = loadLanes<P> (c.mix + at);
        const auto gainOf = [&] (const float* envelope) {
            P gain = dry + mix * lanemath::gainFromDecibels (-loadLanes<P> (envelope + at));
            if constexpr (listening)
                gain = gain - loadLanes<P> (c.deltaOffset + at);
            return gain;
        };
        const P left = gainOf (x.envelope[0]);
        const P right = perChannel ? gainOf (x.envelope[1]) : left;
        storeLanes (x.left + at, loadLanes<P> (x.left + at) * left);
        storeLanes (x.right + at, loadLanes<P> (x.right + at) * right);
    }
}

// Channel ch of sample i: the gained bands summed in band order, mid and side decoded to
// left (mid + side) and right (mid - side).
template <bool midSide>
BRAIDWELL_LANE_INLINE float channelSum (const Bands& x, int ch, int i) noexcept
{
    const auto sum = [] (const float* bands, int at) {
        const float* y = bands + at * kBands;
        return (((y[0] + y[1]) + y[2]) + y[3]) + y[4];
    };
    if constexpr (midSide)
    {
        const float mid = sum (x.left, i), side = sum (x.right, i);
        return ch == 0 ? mid + side : mid - side;
    }
    return sum (ch == 0 ? x.left : x.right, i);
}

// The output, and while bypassing the input beneath it (which the channels still hold:
// the split read it, nothing has written there since).
template <bool listening, bool midSide>
BRAIDWELL_LANE_OUTLINE void mix (const Bands& x, const Chunk& c, float* const* channels, int numChannels, int start, int numSamples) noexcept
{
    const auto play = [&c] (float& sample, float sum, int i) {
        if constexpr (listening)
            sample = sum * c.outGain[i] + sample * c.inputGain[i];
        else
            sample = sum * c.outGain[i];
    };
    if constexpr (midSide)
    {
        // Each sample's mid and side summed once for both channels.
        for (int i = 0; i < (numChannels > 0 ? numSamples : 0); ++i)
        {
            const float* mids = x.left + i * kBands;
            const float* sides = x.right + i * kBands;
            const float mid = (((mids[0] + mids[1]) + mids[2]) + mids[3]) + mids[4];
            const float side = (((sides[0] + sides[1]) + sides[2]) + sides[3]) + sides[4];
            play (channels[0][start + i], mid + side, i);
            if (numChannels > 1)
                play (channels[1][start + i], mid - side, i);
        }
    }
    else
    {
        for (int ch = 0; ch < (numChannels < 2 ? numChannels : 2); ++ch)
            for (int i = 0; i < numSamples; ++i)
                play (channels[ch][start + i], channelSum<false> (x, ch, i), i);
    }
}

template <bool listening>
void mix (const Bands& x, bool midSide, const Chunk& c, float* const* channels, int numChannels, int start, int n) noexcept
{
    midSide ? mix<listening, true> (x, c, channels, numChannels, start, n) : mix<listening, false> (x, c, channels, numChannels, start, n);
}

// While one mode fades into another: the outgoing mode's output at its share of each
// sample beneath the incoming one's.
template <bool listening>
void mixFading (const Bands& heard, bool heardMidSide, const Bands& fading, bool fadingMidSide, const float* share, const Chunk& c,
                float* const* channels, int numChannels, int start, int numSamples) noexcept
{
    const auto sum = [] (const Bands& x, bool midSide, int ch, int i) {
        return midSide ? channelSum<true> (x, ch, i) : channelSum<false> (x, ch, i);
    };
    for (int ch = 0; ch < (numChannels < 2 ? numChannels : 2); ++ch)
        for (int i = 0; i < numSamples; ++i)
        {
            float& sample = channels[ch][start + i];
            const float out = sum (heard, heardMidSide, ch, i) * (1.0f - share[i]) + sum (fading, fadingMidSide, ch, i) * share[i];
            if constexpr (listening)
                sample = out * c.outGain[i] + sample * c.inputGain[i];
            else
                sample = out * c.outGain[i];
        }
}

// How the detectors hear the channels in a block: one mode, linked or per channel, or two
// while one fades into the other.
enum class Stereo
{
    linked,
    perChannel,
    fading,
};

// One mode's detectors and gains over a chunk's bands, whatever the mode (while fading).
template <typename P>
void detectAny (Bands& x, Detectors<P>& detectors, const EngineBlock::Mode& m, int steps) noexcept
{
    if (m.midSide)
        toMidSide<P> (x, steps);
    if (m.perChannel)
    {
        detectors.runPerChannel (x, m.midSide, steps);
    }
    else
    {
        // Both envelopes follow the one detector, in step: the linked mode's gain is the same.
        detectors.template run<false> (x, steps);
        for (int i = 0; i < steps * kBands * kWidth<P>; ++i)
            x.reduction[1][i] = x.reduction[0][i];
    }
}

// The mode fading out beneath the one heard: the same bands, its own detectors.
template <typename D, typename P, bool autoRelease>
struct Outgoing
{
    Bands bands;
    float share[kChunk] {};
    Envelopes<D, autoRelease, EngineBlock::kChannels> envelopes;
    Detectors<P> detectors;

    explicit Outgoing (const EngineBlock& b) noexcept : envelopes (b.envelopes, b.fading), detectors (b, b.fading) {}
};

struct NoOutgoing
{
    explicit NoOutgoing (const EngineBlock&) noexcept {}
};

// Split: the crossover shape; D: the envelopes' vectors; P: the independent passes'
// vectors; gliding: a crossover glides (its sections move on every sample).
template <template <bool> class Split, typename D, typename P, bool autoRelease, bool listening, bool gliding, Stereo stereo>
void run (EngineBlock& b) noexcept
{
    const int numCh = b.numChannels < 2 ? b.numChannels : 2;
    CrossoverNetwork& network = *b.network;
    constexpr unsigned kDetectorChannels = stereo == Stereo::linked ? 1 : 2;
    constexpr bool perChannel = stereo == Stereo::perChannel;

    Split<gliding> split;
    split.load (network);
    Envelopes<D, autoRelease, kDetectorChannels> envelopes (b.envelopes, b.heard);
    Glides<D, listening> glides (b.glides);
    Detectors<P> detectors (b, b.heard);
    Chunk c;
    Bands& x = c.bands;

    std::conditional_t<stereo == Stereo::fading, Outgoing<D, P, autoRelease>, NoOutgoing> fading (b);
    float share = b.fadeShare;
    // Sample j of the block is (j + 1) / numSamples of the way from focusFrom to focusTo.
    const auto focusMoves = [&b] (const EngineBlock::Mode& m) {
        bool moves = false;
        for (int ch = 0; ch < EngineBlock::kChannels; ++ch)
            for (int band = 0; band < kBands; ++band)
                moves = moves || m.focusFrom[ch][band] != m.focusTo[ch][band];
        return moves && b.numSamples > 0;
    };
    alignas (64) float focusSteps[Bands::kFloats] {};
    const float perSample = b.numSamples > 0 ? 1.0f / (float) b.numSamples : 0.0f;
    const bool heardFocusMoves = focusMoves (b.heard), fadingFocusMoves = stereo == Stereo::fading && focusMoves (b.fading);
    if (heardFocusMoves)
        detectors.focusSteps = focusSteps;
    if constexpr (stereo == Stereo::fading)
        if (fadingFocusMoves)
            fading.detectors.focusSteps = focusSteps;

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
                                          x.left, x.right, kBands);
        else if (gliding)
            crossoversplit::splitSamples (split, kSilence, nullptr, n, x.left, x.right, kBands);
        else
            for (int i = 0; i < n * kBands; ++i)
                x.left[i] = x.right[i] = 0.0f;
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
            x.left[i] = x.right[i] = 0.0f;
        if (heardFocusMoves || fadingFocusMoves)
            for (int i = 0; i < n; ++i)
                for (int band = 0; band < kBands; ++band)
                    focusSteps[i * kBands + band] = (float) (start + i + 1) * perSample;

        if constexpr (stereo == Stereo::fading)
        {
            for (int i = 0; i < steps * kWidth<P> * kBands; ++i)
            {
                fading.bands.left[i] = x.left[i];
                fading.bands.right[i] = x.right[i];
            }
            detectAny<P> (x, detectors, b.heard, steps);
            detectAny<P> (fading.bands, fading.detectors, b.fading, steps);
            for (int i = 0; i < n; ++i)
            {
                envelopes.run (x, i);
                fading.envelopes.run (fading.bands, i);
                glides.run (c, i);
                share = share * glides.c20Scalar;
                fading.share[i] = share;
            }
            b.heard.perChannel ? gains<P, listening, true> (x, c, steps) : gains<P, listening, false> (x, c, steps);
            b.fading.perChannel ? gains<P, listening, true> (fading.bands, c, steps) : gains<P, listening, false> (fading.bands, c, steps);
            mixFading<listening> (x, b.heard.midSide, fading.bands, b.fading.midSide, fading.share, c, b.channels, b.numChannels, start, n);
        }
        else
        {
            if constexpr (perChannel)
            {
                if (b.heard.midSide)
                    toMidSide<P> (x, steps);
                detectors.runPerChannel (x, b.heard.midSide, steps);
            }
            else
            {
                detectors.template run<false> (x, steps);
            }
            // Each is a chain from one sample to the next: side by side, the processor runs
            // both chains at once.
            for (int i = 0; i < n; ++i)
            {
                envelopes.run (x, i);
                glides.run (c, i);
            }
            gains<P, listening, perChannel> (x, c, steps);
            mix<listening> (x, perChannel && b.heard.midSide, c, b.channels, b.numChannels, start, n);
        }
    }

    split.store (network);
    envelopes.finish (b.heard, b.grMax);
    glides.finish (b.glides);
    detectors.finish (b.peakMax, kDetectorChannels);
    if constexpr (stereo == Stereo::fading)
    {
        float unheard[EngineBlock::kChannels][EngineBlock::kLanes];
        fading.envelopes.finish (b.fading, unheard);
        b.fadeShare = share;
    }
}

template <template <bool> class Split, typename D, typename P, bool autoRelease, bool listening, bool gliding>
void runStereo (EngineBlock& b) noexcept
{
    if (b.fadeShare > 0.0f)
        run<Split, D, P, autoRelease, listening, gliding, Stereo::fading> (b);
    else if (b.heard.perChannel)
        run<Split, D, P, autoRelease, listening, gliding, Stereo::perChannel> (b);
    else
        run<Split, D, P, autoRelease, listening, gliding, Stereo::linked> (b);
}

template <template <bool> class Split, typename D, typename P, bool gliding>
void runGliding (EngineBlock& b) noexcept
{
    // Delta and bypass cost a little per sample: only blocks that play some of them pay.
    const EngineBlock::Gains &target = b.glides.target, &now = b.glides.now;
    const bool listening = target.delta != 0.0f || now.delta != 0.0f || target.bypass != 0.0f || now.bypass != 0.0f;
    if (b.envelopes.autoRelease)
        listening ? runStereo<Split, D, P, true, true, gliding> (b) : runStereo<Split, D, P, true, false, gliding> (b);
    else
        listening ? runStereo<Split, D, P, false, true, gliding> (b) : runStereo<Split, D, P, false, false, gliding> (b);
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
