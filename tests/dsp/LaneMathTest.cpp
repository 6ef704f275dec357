#include "LaneMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The detector's log spans silence (1e-9) to far over full scale; the gain's exp spans
// no reduction (0 dB) to far past any real reduction.
TEST (LaneMath, DecibelsMatchTheLibraryAcrossTheDetectorRange)
{
    float worst = 0.0f;
    for (float x = 1e-9f; x < 1e4f; x *= 1.0173f)
    {
        const Lanes v = lanemath::decibels (Lanes { x, x * 1.001f, x * 1.3f, x * 1.7f });
        for (int i = 0; i < 4; ++i)
        {
            const float in = x * (i == 0 ? 1.0f : i == 1 ? 1.001f : i == 2 ? 1.3f : 1.7f);
            worst = std::max (worst, std::abs (v[i] - 20.0f * std::log10 (in)));
        }
    }
    // Two float ulps at the far ends (180 dB), far below anything audible or metered.
    EXPECT_LT (worst, 4e-5f);
    EXPECT_EQ (lanemath::decibels (Lanes { 1, 1, 1, 1 })[0], 0.0f);
}

TEST (LaneMath, GainsMatchTheLibraryAndUnityIsExact)
{
    float worstRelative = 0.0f;
    for (float db = -200.0f; db <= 30.0f; db += 0.0137f)
    {
        const float expected = std::pow (10.0f, db / 20.0f);
        const float got = lanemath::gainFromDecibels (Lanes { db, db, db, db })[0];
        worstRelative = std::max (worstRelative, std::abs (got - expected) / expected);
    }
    // The argument itself carries a float rounding of about 2e-6 at -200 dB.
    EXPECT_LT (worstRelative, 4e-6f);
    EXPECT_EQ (lanemath::gainFromDecibels (Lanes {})[2], 1.0f);
    // An envelope gone infinite must still give a finite gain.
    EXPECT_TRUE (std::isfinite (lanemath::gainFromDecibels (Lanes {} - INFINITY)[0]));
}
} // namespace
