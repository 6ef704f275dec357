#pragma once

#include "CrossoverNetwork.h"

#include <type_traits>

// The per-sample split, kept out of CrossoverNetwork.h because its wide values may only
// live inside the dsp library (their calling convention depends on the processor).
// There is one shape per vector width: each computes exactly the same per lane and they
// differ only in how many lanes one instruction covers. A shape holds the network's
// sections in registers for a block: load, run every sample, store.
struct CrossoverStages
{
    using Stages = SectionLanes[CrossoverNetwork::kCrossovers][CrossoverNetwork::kSections];
    using Steps = SectionSteps[CrossoverNetwork::kCrossovers];
    static BRAIDWELL_LANE_INLINE Stages& of (CrossoverNetwork& network) noexcept { return network.stages; }
    static BRAIDWELL_LANE_INLINE const Steps& stepsOf (const CrossoverNetwork& network) noexcept { return network.steps; }
};

namespace crossoversplit
{
BRAIDWELL_LANE_INLINE Lanes8 joined (Lanes first, Lanes second) noexcept { return __builtin_shufflevector (first, second, 0, 1, 2, 3, 4, 5, 6, 7); }
BRAIDWELL_LANE_INLINE Lanes firstOf (Lanes8 v) noexcept { return __builtin_shufflevector (v, v, 0, 1, 2, 3); }
BRAIDWELL_LANE_INLINE Lanes secondOf (Lanes8 v) noexcept { return __builtin_shufflevector (v, v, 4, 5, 6, 7); }

template <typename V, decltype (sizeof 0) N>
BRAIDWELL_LANE_INLINE void load (LaneSectionOf<V> (&s)[N], const SectionLanes (&stage)[N], int first) noexcept
{
    for (decltype (N) k = 0; k < N; ++k)
        s[k].load (stage[k], first);
}

// Gliding sections' coefficients have moved, and go back too.
template <bool gliding, typename V, decltype (sizeof 0) N>
BRAIDWELL_LANE_INLINE void store (const LaneSectionOf<V> (&s)[N], SectionLanes (&stage)[N], int first) noexcept
{
    for (decltype (N) k = 0; k < N; ++k)
    {
        s[k].storeState (stage[k], first);
        if constexpr (gliding)
            s[k].storeCoefficients (stage[k], first);
    }
}

// The steps of the sections that glide; nothing for those that hold still.
template <bool gliding, typename V> using StepsOf = std::conditional_t<gliding, LaneStepsOf<V>, NoSteps>;

// Each shape runs the network as four stages, one per crossover, and keeps the input of
// every stage but the first between calls: a, b, c and d each run one stage, so a loop
// can run stage d on one sample while stage a already takes the third after it. While a
// crossover glides (gliding), every section moves by its stage's step before each sample.

// Four lanes per instruction (SSE2, NEON): one group of four per crossover half-pair set.
template <bool gliding>
struct SplitLanes4
{
    LaneSection s0[1][2], s1[2][2], s2[3][2], s3[4][2];
    StepsOf<gliding, Lanes> g0[1], g1[2], g2[3], g3[4];
    Lanes x1[2] {}, x2[3] {}, x3[4] {};

    BRAIDWELL_LANE_INLINE void load (CrossoverNetwork& network) noexcept
    {
        auto& stages = CrossoverStages::of (network);
        const auto& steps = CrossoverStages::stepsOf (network);
        for (int g = 0; g < 1; ++g) crossoversplit::load (s0[g], stages[0], 4 * g);
        for (int g = 0; g < 2; ++g) crossoversplit::load (s1[g], stages[1], 4 * g);
        for (int g = 0; g < 3; ++g) crossoversplit::load (s2[g], stages[2], 4 * g);
        for (int g = 0; g < 4; ++g) crossoversplit::load (s3[g], stages[3], 4 * g);
        for (int g = 0; g < 1; ++g) g0[g].load (steps[0], 4 * g);
        for (int g = 0; g < 2; ++g) g1[g].load (steps[1], 4 * g);
        for (int g = 0; g < 3; ++g) g2[g].load (steps[2], 4 * g);
        for (int g = 0; g < 4; ++g) g3[g].load (steps[3], 4 * g);
    }

    BRAIDWELL_LANE_INLINE void store (CrossoverNetwork& network) const noexcept
    {
        auto& stages = CrossoverStages::of (network);
        for (int g = 0; g < 1; ++g) crossoversplit::store<gliding> (s0[g], stages[0], 4 * g);
        for (int g = 0; g < 2; ++g) crossoversplit::store<gliding> (s1[g], stages[1], 4 * g);
        for (int g = 0; g < 3; ++g) crossoversplit::store<gliding> (s2[g], stages[2], 4 * g);
        for (int g = 0; g < 4; ++g) crossoversplit::store<gliding> (s3[g], stages[3], 4 * g);
    }

    // Split 0; then split 1 takes its highs and comp 10 its lows (band 0).
    BRAIDWELL_LANE_INLINE void a (float left, float right) noexcept
    {
        const Lanes y0 = g0[0].cascade (s0[0], Lanes { left, left, right, right });
        x1[0] = highsOf (y0);
        x1[1] = lowsOf (y0);
    }

    BRAIDWELL_LANE_INLINE void b() noexcept
    {
        const Lanes y10 = g1[0].cascade (s1[0], x1[0]);
        const Lanes y11 = g1[1].cascade (s1[1], x1[1]);
        x2[0] = highsOf (y10);
        x2[1] = pairSums (y11);
        x2[2] = lowsOf (y10);
    }

    BRAIDWELL_LANE_INLINE void c() noexcept
    {
        const Lanes y20 = g2[0].cascade (s2[0], x2[0]);
        const Lanes y21 = g2[1].cascade (s2[1], x2[1]);
        const Lanes y22 = g2[2].cascade (s2[2], x2[2]);
        x3[0] = highsOf (y20);
        x3[1] = pairSums (y21);
        x3[2] = pairSums (y22);
        x3[3] = lowsOf (y20);
    }

    // Each band as { left, left, right, right }.
    BRAIDWELL_LANE_INLINE void d (Lanes (&bands)[CrossoverNetwork::kBands]) noexcept
    {
        const Lanes y30 = g3[0].cascade (s3[0], x3[0]);
        bands[0] = pairSums (g3[1].cascade (s3[1], x3[1]));
        bands[1] = pairSums (g3[2].cascade (s3[2], x3[2]));
        bands[2] = pairSums (g3[3].cascade (s3[3], x3[3]));
        bands[3] = lowsOf (y30);
        bands[4] = highsOf (y30);
    }

    // Band b of each channel at b.
    BRAIDWELL_LANE_INLINE void d (float* lefts, float* rights) noexcept
    {
        Lanes bands[CrossoverNetwork::kBands];
        d (bands);
        const Lanes low = __builtin_shufflevector (bands[0], bands[1], 0, 4, 2, 6);
        const Lanes high = __builtin_shufflevector (bands[2], bands[3], 0, 4, 2, 6);
        storeLanes (lefts, __builtin_shufflevector (low, high, 0, 1, 4, 5));
        storeLanes (rights, __builtin_shufflevector (low, high, 2, 3, 6, 7));
        lefts[4] = bands[4][0];
        rights[4] = bands[4][2];
    }
};

// Eight lanes per instruction (AVX2): two groups of four side by side where two can run.
template <bool gliding>
struct SplitLanes8
{
    LaneSection split0[2], comp21[2];
    WideSection split1Comp10[2], split2Comp20[2], split3Comp30[2], comp31Comp32[2];
    StepsOf<gliding, Lanes> split0Steps, comp21Steps;
    StepsOf<gliding, Lanes8> split1Comp10Steps, split2Comp20Steps, split3Comp30Steps, comp31Comp32Steps;
    Lanes8 x1 {}, x2 {}, x3 {}, x3Comps {};
    Lanes x2Comp21 {};

    BRAIDWELL_LANE_INLINE void load (CrossoverNetwork& network) noexcept
    {
        auto& stages = CrossoverStages::of (network);
        const auto& steps = CrossoverStages::stepsOf (network);
        crossoversplit::load (split0, stages[0], 0);
        crossoversplit::load (split1Comp10, stages[1], 0);
        crossoversplit::load (split2Comp20, stages[2], 0);
        crossoversplit::load (comp21, stages[2], 8);
        crossoversplit::load (split3Comp30, stages[3], 0);
        crossoversplit::load (comp31Comp32, stages[3], 8);
        split0Steps.load (steps[0], 0);
        split1Comp10Steps.load (steps[1], 0);
        split2Comp20Steps.load (steps[2], 0);
        comp21Steps.load (steps[2], 8);
        split3Comp30Steps.load (steps[3], 0);
        comp31Comp32Steps.load (steps[3], 8);
    }

    BRAIDWELL_LANE_INLINE void store (CrossoverNetwork& network) const noexcept
    {
        auto& stages = CrossoverStages::of (network);
        crossoversplit::store<gliding> (split0, stages[0], 0);
        crossoversplit::store<gliding> (split1Comp10, stages[1], 0);
        crossoversplit::store<gliding> (split2Comp20, stages[2], 0);
        crossoversplit::store<gliding> (comp21, stages[2], 8);
        crossoversplit::store<gliding> (split3Comp30, stages[3], 0);
        crossoversplit::store<gliding> (comp31Comp32, stages[3], 8);
    }

    BRAIDWELL_LANE_INLINE void a (float left, float right) noexcept
    {
        const Lanes y0 = split0Steps.cascade (split0, Lanes { left, left, right, right });
        x1 = joined (highsOf (y0), lowsOf (y0));
    }

    BRAIDWELL_LANE_INLINE void b() noexcept
    {
        const Lanes8 y1 = split1Comp10Steps.cascade (split1Comp10, x1);
        x2 = joined (highsOf (firstOf (y1)), pairSums (secondOf (y1)));
        x2Comp21 = lowsOf (firstOf (y1));
    }

    BRAIDWELL_LANE_INLINE void c() noexcept
    {
        const Lanes8 y2 = split2Comp20Steps.cascade (split2Comp20, x2);
        const Lanes c21 = comp21Steps.cascade (comp21, x2Comp21);
        x3 = joined (highsOf (firstOf (y2)), pairSums (secondOf (y2)));
        x3Comps = joined (pairSums (c21), lowsOf (firstOf (y2)));
    }

    // Band b of each channel at b, and 0 at 5-7 (a split of samples in order stores the
    // next sample's bands there).
    BRAIDWELL_LANE_INLINE void d (float* lefts, float* rights) noexcept
    {
        const Lanes8 y3 = split3Comp30Steps.cascade (split3Comp30, x3);
        const Lanes8 c3 = comp31Comp32Steps.cascade (comp31Comp32, x3Comps);

        // Bands 0-2 are the all-pass sums, 3 and 4 the last split's halves.
        const Lanes band0 = pairSums (secondOf (y3));
        const Lanes band1 = pairSums (firstOf (c3));
        const Lanes band2 = pairSums (secondOf (c3));
        const Lanes band34 = firstOf (y3);
        const Lanes lowPair = __builtin_shufflevector (band0, band1, 0, 4, 2, 6);
        const Lanes highPair = __builtin_shufflevector (band2, band34, 0, 4, 2, 6);
        const Lanes lastBand = __builtin_shufflevector (band34, Lanes {}, 1, 3, 4, 4);
        const Lanes lefts4 = __builtin_shufflevector (lowPair, highPair, 0, 1, 4, 5);
        const Lanes rights4 = __builtin_shufflevector (lowPair, highPair, 2, 3, 6, 7);
        storeLanes (lefts, __builtin_shufflevector (lefts4, lastBand, 0, 1, 2, 3, 4, 6, 6, 6));
        storeLanes (rights, __builtin_shufflevector (rights4, lastBand, 0, 1, 2, 3, 5, 6, 6, 6));
    }
};

// Sixteen lanes per instruction (AVX-512): each of the last two stages in one vector.
template <bool gliding>
struct SplitLanes16
{
    using Section16 = LaneSectionOf<Lanes16>;
    LaneSection s0[2];
    WideSection s1[2];
    Section16 s2[2], s3[2];
    StepsOf<gliding, Lanes> g0;
    StepsOf<gliding, Lanes8> g1;
    StepsOf<gliding, Lanes16> g2, g3;
    Lanes8 x1 {};
    Lanes16 x2 {}, x3 {};

    BRAIDWELL_LANE_INLINE void load (CrossoverNetwork& network) noexcept
    {
        auto& stages = CrossoverStages::of (network);
        const auto& steps = CrossoverStages::stepsOf (network);
        crossoversplit::load (s0, stages[0], 0);
        crossoversplit::load (s1, stages[1], 0);
        crossoversplit::load (s2, stages[2], 0);
        crossoversplit::load (s3, stages[3], 0);
        g0.load (steps[0], 0);
        g1.load (steps[1], 0);
        g2.load (steps[2], 0);
        g3.load (steps[3], 0);
    }

    BRAIDWELL_LANE_INLINE void store (CrossoverNetwork& network) const noexcept
    {
        auto& stages = CrossoverStages::of (network);
        crossoversplit::store<gliding> (s0, stages[0], 0);
        crossoversplit::store<gliding> (s1, stages[1], 0);
        crossoversplit::store<gliding> (s2, stages[2], 0);
        crossoversplit::store<gliding> (s3, stages[3], 0);
    }

    BRAIDWELL_LANE_INLINE void a (float left, float right) noexcept
    {
        const Lanes y0 = g0.cascade (s0, Lanes { left, left, right, right });
        x1 = joined (highsOf (y0), lowsOf (y0));
    }

    // Split 2 on the highs of split 1, comp 20 on band 0, comp 21 on split 1's lows;
    // lanes 12-15 have no sections (their coefficients are 0).
    BRAIDWELL_LANE_INLINE void b() noexcept
    {
        const Lanes8 y1 = g1.cascade (s1, x1);
        const Lanes8 p1 = y1 + __builtin_shufflevector (y1, y1, 1, 0, 3, 2, 5, 4, 7, 6);
        x2 = __builtin_shufflevector (y1, p1, 1, 1, 3, 3, 12, 13, 14, 15, 0, 0, 2, 2, 0, 0, 2, 2);
    }

    // Split 3 on the highs of split 2, comp 30 and 31 on bands 0 and 1, comp 32 on split 2's lows.
    BRAIDWELL_LANE_INLINE void c() noexcept
    {
        const Lanes16 y2 = g2.cascade (s2, x2);
        const Lanes16 p2 = y2 + __builtin_shufflevector (y2, y2, 1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
        x3 = __builtin_shufflevector (y2, p2, 1, 1, 3, 3, 20, 21, 22, 23, 24, 25, 26, 27, 0, 0, 2, 2);
    }

    // Band b of each channel at b, and copies at 5-7 (a split of samples in order stores
    // the next sample's bands there).
    BRAIDWELL_LANE_INLINE void d (float* lefts, float* rights) noexcept
    {
        const Lanes16 y3 = g3.cascade (s3, x3);
        const Lanes16 p3 = y3 + __builtin_shufflevector (y3, y3, 1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
        storeLanes (lefts, __builtin_shufflevector (y3, p3, 20, 24, 28, 0, 1, 1, 1, 1));
        storeLanes (rights, __builtin_shufflevector (y3, p3, 22, 26, 30, 2, 3, 3, 3, 3));
    }
};

// Step t of a split: stage d of sample t - 3, c of t - 2, b of t - 1 and a of t, side by
// side (no stage waits for another of the same step); only those of samples 0 .. n - 1
// unless every one is known to be in range.
template <bool allInRange, typename Shape>
BRAIDWELL_LANE_INLINE void splitStep (Shape& shape, int t, const float* left, const float* right, int n,
                                      float* lefts, float* rights, int stride) noexcept
{
    if (allInRange || (t >= 3 && t - 3 < n))
        shape.d (lefts + (t - 3) * stride, rights + (t - 3) * stride);
    if (allInRange || (t >= 2 && t - 2 < n))
        shape.c();
    if (allInRange || (t >= 1 && t - 1 < n))
        shape.b();
    if (allInRange || t < n)
        shape.a (left[t], right != nullptr ? right[t] : 0.0f);
}

// Splits n samples of one or two channels (right may be null: silence) into bands,
// `stride` floats per sample and channel, with room for three more after the last.
template <typename Shape>
BRAIDWELL_LANE_INLINE void splitSamples (Shape& shape, const float* left, const float* right, int n,
                                         float* lefts, float* rights, int stride) noexcept
{
    int t = 0;
    for (; t < 3 && t < n + 3; ++t)
        splitStep<false> (shape, t, left, right, n, lefts, rights, stride);
    for (; t < n; ++t)
        splitStep<true> (shape, t, left, right, n, lefts, rights, stride);
    for (; t < n + 3; ++t)
        splitStep<false> (shape, t, left, right, n, lefts, rights, stride);
}
} // namespace crossoversplit
