#pragma once

#include "LaneSection.h"

// Natural log and exp for four lanes at once, accurate to a few float ulps: the band
// loop needs one log10 and one exp10 per band and sample, and the library calls, one lane
// at a time, would cost more than the whole crossover network.
namespace lanemath
{
using IntLanes = int __attribute__ ((vector_size (16)));

// For x > 0 and normal (the detector adds 1e-9 before it asks).
inline Lanes log (Lanes x) noexcept
{
    const auto bits = (IntLanes) x;
    IntLanes exponent = ((bits >> 23) & 0xff) - 127;
    Lanes m = (Lanes) ((bits & 0x007fffff) | 0x3f800000); // mantissa in [1, 2)
    const IntLanes high = m > 1.41421356f;                 // -1 where true
    m = high ? m * 0.5f : m;                               // now in [sqrt 0.5, sqrt 2)
    exponent -= high;

    // log m = 2 atanh t, with |t| <= 0.1716
    const Lanes t = (m - 1.0f) / (m + 1.0f);
    const Lanes t2 = t * t;
    const Lanes series = t * (2.0f + t2 * (0.6666666667f + t2 * (0.4f + t2 * (0.2857142857f + t2 * 0.2222222222f))));
    return __builtin_convertvector (exponent, Lanes) * 0.693147180559945f + series;
}

inline Lanes exp (Lanes z) noexcept
{
    z = z < -87.0f ? (Lanes) {} - 87.0f : z;
    z = z > 88.0f ? (Lanes) {} + 88.0f : z;
    const Lanes scaled = z * 1.44269504088896f;
    const IntLanes n = __builtin_convertvector (scaled + (scaled < 0.0f ? -0.5f : 0.5f), IntLanes);
    const Lanes nf = __builtin_convertvector (n, Lanes);
    // Two-part ln 2 keeps the reduced argument exact to float precision.
    const Lanes r = z - nf * 0.693145751953125f - nf * 1.428606765330187e-06f;
    const Lanes poly = 1.0f + r * (1.0f + r * (0.5f + r * (0.1666666667f + r * (0.04166666667f + r * (0.008333333333f + r * (0.001388888889f + r * 0.0001984126984f))))));
    return poly * (Lanes) ((n + 127) << 23);
}

// 20 log10 x, and 10^(x / 20).
inline Lanes decibels (Lanes x) noexcept { return log (x) * 8.685889638065035f; }
inline Lanes gainFromDecibels (Lanes db) noexcept { return exp (db * 0.1151292546497023f); }
} // namespace lanemath
