#pragma once

#include <cfloat>
#include <cmath>

// The meters measure a NaN or an infinity as silence: one bad sample must not leave a
// reading stuck at infinity.
inline float finiteOrSilence (float s) noexcept
{
    return std::fabs (s) <= FLT_MAX ? s : 0.0f;
}
