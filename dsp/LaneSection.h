#pragma once

// Second-order sections run in lock-step, one per lane: the low-pass and high-pass of a
// crossover for the left and the right channel, and in the wide forms two or four such
// sets. Each lane does exactly the arithmetic of a scalar Biquad, so results are identical.
using Lanes = float __attribute__ ((vector_size (16)));
using Lanes8 = float __attribute__ ((vector_size (32)));
using Lanes16 = float __attribute__ ((vector_size (64)));

// The engine's per-sample code is compiled once per instruction set into one library, so
// every helper it shares with the others must be inlined: an out-of-line copy built for
// AVX2 could otherwise be the one the linker keeps for every caller.
#if defined(__GNUC__) || defined(__clang__)
 #define BRAIDWELL_LANE_INLINE inline __attribute__ ((always_inline))
#else
 #define BRAIDWELL_LANE_INLINE inline
#endif
// A pass kept out of the function that calls it, so that the registers of the caller's own
// loops are allocated without it (only for code private to one build's namespace).
#if defined(__GNUC__) || defined(__clang__)
 #define BRAIDWELL_LANE_OUTLINE __attribute__ ((noinline))
#else
 #define BRAIDWELL_LANE_OUTLINE
#endif

// One stage of sections as stored between blocks: sixteen lanes of each coefficient and
// state, which each instruction set's build loads in the widths it runs best.
struct SectionLanes
{
    static constexpr int kLanes = 16;
    alignas (64) float b0[kLanes] {};
    float b1[kLanes] {}, b2[kLanes] {}, a1[kLanes] {}, a2[kLanes] {};
    float z1[kLanes] {}, z2[kLanes] {};
};

// How one stage's sections move on every sample of a crossover's glide step: the
// increments of their coefficients, and the share of the step's retune their states take
// (SectionRetune::Share). Both sections of a cascade share them.
struct SectionSteps
{
    static constexpr int kLanes = SectionLanes::kLanes;
    alignas (64) float b0[kLanes] {};
    float b1[kLanes] {}, b2[kLanes] {}, a1[kLanes] {}, a2[kLanes] {};
    float z2FromZ1[kLanes] {}, z2FromZ2[kLanes] {};
};

template <typename V>
BRAIDWELL_LANE_INLINE V loadLanes (const float* from) noexcept
{
    V v;
    __builtin_memcpy (&v, from, sizeof (V));
    return v;
}

template <typename V>
BRAIDWELL_LANE_INLINE void storeLanes (float* to, V v) noexcept
{
    __builtin_memcpy (to, &v, sizeof (V));
}

template <typename V>
struct LaneSectionOf
{
    V b0 {}, b1 {}, b2 {}, a1 {}, a2 {};
    V z1 {}, z2 {};

    BRAIDWELL_LANE_INLINE V process (V x) noexcept
    {
        const V y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    // Both sections of an LR4 half-pair in cascade.
    static BRAIDWELL_LANE_INLINE V cascade (LaneSectionOf (&sections)[2], V x) noexcept { return sections[1].process (sections[0].process (x)); }

    // Lanes [first, first + width) of a stored stage, and back: the states, and the
    // coefficients where they glide.
    BRAIDWELL_LANE_INLINE void load (const SectionLanes& s, int first) noexcept
    {
        b0 = loadLanes<V> (s.b0 + first);
        b1 = loadLanes<V> (s.b1 + first);
        b2 = loadLanes<V> (s.b2 + first);
        a1 = loadLanes<V> (s.a1 + first);
        a2 = loadLanes<V> (s.a2 + first);
        z1 = loadLanes<V> (s.z1 + first);
        z2 = loadLanes<V> (s.z2 + first);
    }

    BRAIDWELL_LANE_INLINE void storeState (SectionLanes& s, int first) const noexcept
    {
        storeLanes (s.z1 + first, z1);
        storeLanes (s.z2 + first, z2);
    }

    BRAIDWELL_LANE_INLINE void storeCoefficients (SectionLanes& s, int first) const noexcept
    {
        storeLanes (s.b0 + first, b0);
        storeLanes (s.b1 + first, b1);
        storeLanes (s.b2 + first, b2);
        storeLanes (s.a1 + first, a1);
        storeLanes (s.a2 + first, a2);
    }
};

// Lanes [first, first + width) of a stage's SectionSteps, for sections that glide.
template <typename V>
struct LaneStepsOf
{
    V b0 {}, b1 {}, b2 {}, a1 {}, a2 {};
    V z2FromZ1 {}, z2FromZ2 {};

    BRAIDWELL_LANE_INLINE void load (const SectionSteps& s, int first) noexcept
    {
        b0 = loadLanes<V> (s.b0 + first);
        b1 = loadLanes<V> (s.b1 + first);
        b2 = loadLanes<V> (s.b2 + first);
        a1 = loadLanes<V> (s.a1 + first);
        a2 = loadLanes<V> (s.a2 + first);
        z2FromZ1 = loadLanes<V> (s.z2FromZ1 + first);
        z2FromZ2 = loadLanes<V> (s.z2FromZ2 + first);
    }

    // Both sections of an LR4 half-pair moved by one sample's step, then in cascade. The
    // two have the same coefficients, so the second takes the first's.
    BRAIDWELL_LANE_INLINE V cascade (LaneSectionOf<V> (&sections)[2], V x) const noexcept
    {
        auto& first = sections[0];
        auto& second = sections[1];
        first.b0 = first.b0 + b0;
        first.b1 = first.b1 + b1;
        first.b2 = first.b2 + b2;
        first.a1 = first.a1 + a1;
        first.a2 = first.a2 + a2;
        second.b0 = first.b0;
        second.b1 = first.b1;
        second.b2 = first.b2;
        second.a1 = first.a1;
        second.a2 = first.a2;
        for (auto& s : sections)
            s.z2 = s.z2 + (z2FromZ1 * s.z1 + z2FromZ2 * s.z2);
        return LaneSectionOf<V>::cascade (sections, x);
    }
};

// Sections that hold still: the cascade alone.
struct NoSteps
{
    BRAIDWELL_LANE_INLINE void load (const SectionSteps&, int) noexcept {}

    template <typename V>
    static BRAIDWELL_LANE_INLINE V cascade (LaneSectionOf<V> (&sections)[2], V x) noexcept { return LaneSectionOf<V>::cascade (sections, x); }
};

using LaneSection = LaneSectionOf<Lanes>;
// Two four-lane sets side by side: lanes 0-3 and 4-7.
using WideSection = LaneSectionOf<Lanes8>;

// Lane order used throughout: left low-pass, left high-pass, right low-pass, right high-pass.
BRAIDWELL_LANE_INLINE Lanes lowsOf (Lanes y) noexcept { return __builtin_shufflevector (y, y, 0, 0, 2, 2); }
BRAIDWELL_LANE_INLINE Lanes highsOf (Lanes y) noexcept { return __builtin_shufflevector (y, y, 1, 1, 3, 3); }
// Low-pass plus high-pass per channel, in both lanes of that channel (a + b == b + a).
BRAIDWELL_LANE_INLINE Lanes pairSums (Lanes y) noexcept { return y + __builtin_shufflevector (y, y, 1, 0, 3, 2); }
