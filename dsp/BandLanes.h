#pragma once

#include "LaneMath.h"

// The per-band dynamics of several bands at once, one band per lane. Each lane does
// exactly the arithmetic of softKneeReductionDb and BandEnvelope.
namespace bandlanes
{
template <typename V> BRAIDWELL_LANE_INLINE V splat (float v) noexcept { return V {} + v; }

template <typename V>
BRAIDWELL_LANE_INLINE V softKneeReductionDb (V overDb, V removed) noexcept
{
    const V knee = removed * (overDb + 3.0f) * (overDb + 3.0f) / 12.0f;
    return lanemath::select (overDb > 3.0f, overDb * removed, lanemath::select (overDb > -3.0f, knee, V {}));
}

template <typename V>
BRAIDWELL_LANE_INLINE V manual (V& fast, V& slow, V gr, V att, V rel) noexcept
{
    const V k = lanemath::select (fast < gr, att, rel);
    fast = k * fast + (1.0f - k) * gr;
    slow = fast;
    return fast;
}

template <typename V>
BRAIDWELL_LANE_INLINE V automatic (V& fast, V& slow, V gr, V att, V rel, V relSlow, V c300) noexcept
{
    const V attacked = att * fast + (1.0f - att) * gr;
    const V floor = lanemath::select (fast < 0.6f * slow, fast, 0.6f * slow);
    const V released = floor + (fast - floor) * rel;
    fast = lanemath::select (gr > fast, attacked, released);
    const V k = lanemath::select (slow < fast, c300, relSlow);
    slow = k * slow + (1.0f - k) * fast;
    return fast;
}

// std::max's rule, which is also x86's maxps with its operands swapped: one instruction there.
template <typename V> BRAIDWELL_LANE_INLINE V max (V a, V b) noexcept { return a < b ? b : a; }
// Clears the sign bit, as std::abs does.
template <typename V> BRAIDWELL_LANE_INLINE V abs (V a) noexcept
{
    using IntV = typename lanemath::IntLanesOf<V>::type;
    return (V) ((IntV) a & 0x7fffffff);
}
} // namespace bandlanes
