#pragma once

// Four independent second-order sections run in lock-step, one per lane: the low-pass
// and high-pass of a crossover for the left and the right channel. Each lane does
// exactly the arithmetic of a scalar Biquad, so results are identical to it.
using Lanes = float __attribute__ ((vector_size (16)));

struct LaneSection
{
    Lanes b0 {}, b1 {}, b2 {}, a1 {}, a2 {};
    Lanes z1 {}, z2 {};

    inline Lanes process (Lanes x) noexcept
    {
        const Lanes y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    void clearState() noexcept { z1 = z2 = Lanes {}; }
};

// Lane order used throughout: left low-pass, left high-pass, right low-pass, right high-pass.
inline Lanes lowsOf (Lanes y) noexcept { return __builtin_shuffle (y, (Lanes) y, (__attribute__ ((vector_size (16))) int) { 0, 0, 2, 2 }); }
inline Lanes highsOf (Lanes y) noexcept { return __builtin_shuffle (y, (Lanes) y, (__attribute__ ((vector_size (16))) int) { 1, 1, 3, 3 }); }
// Low-pass plus high-pass per channel, in both lanes of that channel (a + b == b + a).
inline Lanes pairSums (Lanes y) noexcept { return y + __builtin_shuffle (y, (__attribute__ ((vector_size (16))) int) { 1, 0, 3, 2 }); }
