#include "BandEnvelope.h"
#include "GainComputer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct KneeCase
{
    float overDb, ratio, expectedDb;
};

TEST (SoftKnee, ReductionAtTableOfLevels)
{
    const KneeCase cases[] = {
        { 10.0f, 4.0f, 7.5f },     // well above: the full ratio
        { 0.0f, 4.0f, 0.5625f },   // at the threshold: R * 9 / 12
        { 3.0f, 4.0f, 2.25f },     // top of the knee meets the line
        { -3.0f, 4.0f, 0.0f },     // bottom of the knee
        { -20.0f, 4.0f, 0.0f },
        { 20.0f, 10.0f, 18.0f },
        { 1.0f, 2.0f, 0.5f * 16.0f / 12.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (softKneeReductionDb (c.overDb, 1.0f - 1.0f / c.ratio), c.expectedDb, 1e-5f)
            << c.overDb << " dB over at ratio " << c.ratio;
}

TEST (SoftKnee, ContinuousAtBothEnds)
{
    const float r = 0.75f;
    EXPECT_NEAR (softKneeReductionDb (3.0001f, r), softKneeReductionDb (2.9999f, r), 1e-3f);
    EXPECT_NEAR (softKneeReductionDb (-2.9999f, r), 0.0f, 1e-6f);
}

// Band 1 defaults: attack 30 ms, release 300 ms, at 48 kHz, with the coefficients the
// engine computes for them.
struct EnvelopeRun
{
    BandEnvelope env;
    float att = BandEnvelope::coefficient (30.0f, 48000.0), rel = BandEnvelope::coefficient (300.0f, 48000.0);
    float relSlow = BandEnvelope::slowReleaseCoefficient (300.0f, 48000.0), c300 = BandEnvelope::slowAttackCoefficient (48000.0);

    void run (float gr, double seconds, bool automatic)
    {
        for (int i = 0; i < (int) (seconds * 48000.0); ++i)
            automatic ? env.automatic (gr, att, rel, relSlow, c300) : env.manual (gr, att, rel);
    }
};

TEST (BandEnvelope, AutomaticReleaseRecoversSlowlyAfterSustainedCompression)
{
    EnvelopeRun r;
    r.run (10.0f, 1.0, true);
    EXPECT_NEAR (r.env.slow, 9.6f, 0.05f);
    r.run (10.0f, 1.0, true);

    const struct { double after, expectedDb; } figures[] = { { 0.6, 6.3 }, { 1.0, 5.6 }, { 5.0, 2.5 }, { 10.0, 0.9 } };
    double elapsed = 0.0;
    for (const auto& f : figures)
    {
        r.run (0.0f, f.after - elapsed, true);
        elapsed = f.after;
        EXPECT_NEAR (r.env.fast, f.expectedDb, 0.06) << "after " << f.after << " s";
    }
}

TEST (BandEnvelope, ManualReleaseFallsWithTheReleaseTime)
{
    EnvelopeRun r;
    r.run (10.0f, 2.0, false);
    EXPECT_NEAR (r.env.fast, 10.0f, 2e-3f);
    EXPECT_EQ (r.env.slow, r.env.fast);
    r.run (0.0f, 1.0, false);
    EXPECT_LT (r.env.fast, 0.4f);
    EXPECT_NEAR (r.env.fast, 10.0f * std::exp (-1.0f / 0.3f), 0.01f);
}

TEST (BandEnvelope, AttackFollowsTheAttackTime)
{
    EnvelopeRun r;
    r.run (10.0f, 0.03, false);
    EXPECT_NEAR (r.env.fast, 10.0f * (1.0f - std::exp (-1.0f)), 0.01f);
}
} // namespace
