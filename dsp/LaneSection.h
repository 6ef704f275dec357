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

// One stage of sections as stored between blocks: sixteen lanes of each coefficient and
// state, which each instruction set's build loads in the widths it runs best.
struct SectionLanes
{
    static constexpr int kLanes = 16;
    alignas (64) float b0[kLanes] {};
    float b1[kLanes] {}, b2[kLanes] {}, a1[kLanes] {}, a2[kLanes] {};
    float z1[kLanes] {}, z2[kLanes] {};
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

    // Lanes [first, first + width) of a stored stage, and back (states only: the
    // coefficients change only between blocks).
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
};

using LaneSection = LaneSectionOf<Lanes>;
// Two four-lane sets side by side: lanes 0-3 and 4-7.
using WideSection = LaneSectionOf<Lanes8>;

// Lane order used throughout: left low-pass, left high-pass, right low-pass, right high-pass.
BRAIDWELL_LANE_INLINE Lanes lowsOf (Lanes y) noexcept { return __builtin_shufflevector (y, y, 0, 0, 2, 2); }
BRAIDWELL_LANE_INLINE Lanes highsOf (Lanes y) noexcept { return __builtin_shufflevector (y, y, 1, 1, 3, 3); }
// Low-pass plus high-pass per channel, in both lanes of that channel (a + b == b + a).
BRAIDWELL_LANE_INLINE Lanes pairSums (Lanes y) noexcept { return y + __builtin_shufflevector (y, y, 1, 0, 3, 2); }
