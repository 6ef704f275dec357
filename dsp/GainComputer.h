#pragma once

// Gain reduction in dB for a band whose level is `overDb` above its threshold, with the
// fraction `removed` (1 - 1/ratio) of the overshoot taken away and a 6 dB soft knee
// centred on the threshold, continuous at both ends.
inline float softKneeReductionDb (float overDb, float removed) noexcept
{
    if (overDb > 3.0f)
        return overDb * removed;
    if (overDb > -3.0f)
        return removed * (overDb + 3.0f) * (overDb + 3.0f) / 12.0f;
    return 0.0f;
}
