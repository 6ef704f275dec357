#pragma once

#include "CrossoverNetwork.h"

// The per-sample split, kept out of CrossoverNetwork.h because its eight-lane values may
// only live inside the dsp library (their calling convention depends on the processor).
namespace crossoversplit
{
inline Lanes8 joined (Lanes first, Lanes second) noexcept { return __builtin_shufflevector (first, second, 0, 1, 2, 3, 4, 5, 6, 7); }
inline Lanes firstOf (Lanes8 v) noexcept { return __builtin_shufflevector (v, v, 0, 1, 2, 3); }
inline Lanes secondOf (Lanes8 v) noexcept { return __builtin_shufflevector (v, v, 4, 5, 6, 7); }
} // namespace crossoversplit

inline void CrossoverNetwork::split (float left, float right, Lanes (&bands)[kBands]) noexcept
{
    using namespace crossoversplit;
    // Every stage waits only on the one before it on the same signal, so each crossover's
    // split and the all-passes it applies to lower bands run side by side.
    const Lanes y0 = LaneSection::cascade (split0, Lanes { left, left, right, right });
    const Lanes8 y1 = WideSection::cascade (split1Comp10, joined (highsOf (y0), lowsOf (y0)));
    const Lanes8 y2 = WideSection::cascade (split2Comp20, joined (highsOf (firstOf (y1)), pairSums (secondOf (y1))));
    const Lanes c21 = LaneSection::cascade (comp21, lowsOf (firstOf (y1)));
    const Lanes8 y3 = WideSection::cascade (split3Comp30, joined (highsOf (firstOf (y2)), pairSums (secondOf (y2))));
    const Lanes8 c3 = WideSection::cascade (comp31Comp32, joined (pairSums (c21), lowsOf (firstOf (y2))));

    bands[0] = pairSums (secondOf (y3));
    bands[1] = pairSums (firstOf (c3));
    bands[2] = pairSums (secondOf (c3));
    bands[3] = lowsOf (firstOf (y3));
    bands[4] = highsOf (firstOf (y3));
}
