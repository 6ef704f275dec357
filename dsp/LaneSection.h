#pragma once

// Second-order sections run in lock-step, one per lane: the low-pass and high-pass of a
// crossover for the left and the right channel, and in the wide form two such sets.
// Each lane does exactly the arithmetic of a scalar Biquad, so results are identical.
using Lanes = float __attribute__ ((vector_size (16)));
using Lanes8 = float __attribute__ ((vector_size (32)));

template <typename V>
struct LaneSectionOf
{
    V b0 {}, b1 {}, b2 {}, a1 {}, a2 {};
    V z1 {}, z2 {};

    inline V process (V x) noexcept
    {
        const V y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    // Both sections of an LR4 half-pair in cascade.
    static inline V cascade (LaneSectionOf (&sections)[2], V x) noexcept { return sections[1].process (sections[0].process (x)); }

    void clearState() noexcept { z1 = z2 = V {}; }
};

using LaneSection = LaneSectionOf<Lanes>;
// Two four-lane sets side by side: lanes 0-3 and 4-7.
using WideSection = LaneSectionOf<Lanes8>;

// Lane order used throughout: left low-pass, left high-pass, right low-pass, right high-pass.
inline Lanes lowsOf (Lanes y) noexcept { return __builtin_shufflevector (y, y, 0, 0, 2, 2); }
inline Lanes highsOf (Lanes y) noexcept { return __builtin_shufflevector (y, y, 1, 1, 3, 3); }
// Low-pass plus high-pass per channel, in both lanes of that channel (a + b == b + a).
inline Lanes pairSums (Lanes y) noexcept { return y + __builtin_shufflevector (y, y, 1, 0, 3, 2); }
