#pragma once

#include "LaneSection.h"

// Natural log and exp for a vector of lanes at once, accurate to a few float ulps: the
// band loop needs one log10 and one exp10 per band and sample, and the library calls,
// one lane at a time, would cost more than the whole crossover network.
namespace lanemath
{
template <typename V> struct IntLanesOf;
template <> struct IntLanesOf<Lanes> { using type = int __attribute__ ((vector_size (16))); };
template <> struct IntLanesOf<Lanes8> { using type = int __attribute__ ((vector_size (32))); };
template <> struct IntLanesOf<Lanes16> { using type = int __attribute__ ((vector_size (64))); };

// Per lane, a where the mask is set and b elsewhere. Plain bit operations, which every
// vector unit has, rather than a conditional that processors without blends do lane by lane.
template <typename V>
BRAIDWELL_LANE_INLINE V select (typename IntLanesOf<V>::type mask, V a, V b) noexcept
{
    using IntV = typename IntLanesOf<V>::type;
    return (V) (((IntV) a & mask) | ((IntV) b & ~mask));
}

// For x > 0 and normal (the detector adds 1e-9 before it asks).
template <typename V>
BRAIDWELL_LANE_INLINE V log (V x) noexcept
{
    using IntV = typename IntLanesOf<V>::type;
    const auto bits = (IntV) x;
    IntV exponent = ((bits >> 23) & 0xff) - 127;
    V m = (V) ((bits & 0x007fffff) | 0x3f800000); // mantissa in [1, 2)
    const IntV high = m > 1.41421356f;             // -1 where true
    m = select (high, m * 0.5f, m);                // now in [sqrt 0.5, sqrt 2)
    exponent -= high;

    // log m = 2 atanh t, with |t| <= 0.1716
    const V t = (m - 1.0f) / (m + 1.0f);
    const V t2 = t * t;
    const V series = t * (2.0f + t2 * (0.6666666667f + t2 * (0.4f + t2 * (0.2857142857f + t2 * 0.2222222222f))));
    return __builtin_convertvector (exponent, V) * 0.693147180559945f + series;
}

// For z <= 88; anything below -87 gives the smallest normal value rather than 0.
template <typename V>
BRAIDWELL_LANE_INLINE V exp (V z) noexcept
{
    using IntV = typename IntLanesOf<V>::type;
    z = select (z < -87.0f, V {} - 87.0f, z);
    // Adding 1.5 * 2^23 rounds to the nearest integer, which lands in the low mantissa bits.
    const V shifted = z * 1.44269504088896f + 12582912.0f;
    const V nf = shifted - 12582912.0f;
    const IntV n = (IntV) shifted - 0x4b400000;
    // Two-part ln 2 keeps the reduced argument exact to float precision.
    const V r = z - nf * 0.693145751953125f - nf * 1.428606765330187e-06f;
    // Taylor to r^7, evaluated in independent pieces (Estrin) to keep the chain short.
    const V r2 = r * r;
    const V r4 = r2 * r2;
    const V low = (1.0f + r) + r2 * (0.5f + r * 0.1666666667f);
    const V high = (0.04166666667f + r * 0.008333333333f) + r2 * (0.001388888889f + r * 0.0001984126984f);
    const V poly = low + r4 * high;
    return poly * (V) ((n + 127) << 23);
}

// 20 log10 x, and 10^(x / 20).
template <typename V> BRAIDWELL_LANE_INLINE V decibels (V x) noexcept { return log (x) * 8.685889638065035f; }
template <typename V> BRAIDWELL_LANE_INLINE V gainFromDecibels (V db) noexcept { return exp (db * 0.1151292546497023f); }
} // namespace lanemath
