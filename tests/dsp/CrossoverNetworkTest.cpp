#include "CrossoverNetwork.h"
#include "CrossoverSampleSplit.h"
#include "Spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
using Hz = float[4];

struct EffectiveCase
{
    const char* name;
    double sampleRate;
    float user[4];
    float expected[4];
};

const EffectiveCase effectiveCases[] = {
    { "defaults", 48000.0, { 160, 800, 4000, 11000 }, { 160, 800, 4000, 11000 } },
    { "spacing lifts the second", 48000.0, { 300, 300, 1500, 6000 }, { 300, 360, 1500, 6000 } },
    { "spacing cascades", 48000.0, { 300, 300, 300, 300 }, { 300, 360, 432, 518.4f } },
    { "fourth capped at 0.45 fs", 22050.0, { 160, 800, 4000, 16000 }, { 160, 800, 4000, 9922.5f } },
    // Spacing would lift the fourth to 7200 Hz, past Nyquist at 14 kHz.
    { "held below Nyquist at 14 kHz", 14000.0, { 160, 800, 6000, 11000 }, { 160, 800, 6000, 6860 } },
    { "held below Nyquist at 8 kHz", 8000.0, { 160, 800, 4000, 11000 }, { 160, 800, 3600, 3920 } },
};

class EffectiveFrequencies : public ::testing::TestWithParam<EffectiveCase> {};

TEST_P (EffectiveFrequencies, MatchTheRules)
{
    const auto& c = GetParam();
    float f[4];
    CrossoverNetwork::effectiveFrequencies (c.user, c.sampleRate, f);
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_FLOAT_EQ (f[j], c.expected[j]) << "crossover " << j + 1;
        EXPECT_LT (f[j], c.sampleRate / 2);
    }
}

INSTANTIATE_TEST_SUITE_P (Table, EffectiveFrequencies, ::testing::ValuesIn (effectiveCases),
                          [] (const auto& paramInfo) {
                              std::string n = paramInfo.param.name;
                              std::replace_if (n.begin(), n.end(), [] (char ch) { return ! std::isalnum ((unsigned char) ch); }, '_');
                              return n;
                          });

// Runs a glide to its end, one step at a time; returns the steps it took.
int glideToTheEnd (CrossoverNetwork& net)
{
    int steps = 0;
    for (; net.glideStepSamplesLeft() > 0 && steps < 10000; ++steps)
        net.glideStepRan (net.glideStepSamplesLeft());
    return steps;
}

TEST (CrossoverNetwork, RecomputesOnlyWhenAFrequencyMovesOrTheRateChanges)
{
    CrossoverNetwork net;
    const Hz defaults = { 160, 800, 4000, 11000 };
    EXPECT_FLOAT_EQ (net.frequency (0), -1.0f);

    for (int block = 0; block < 100; ++block)
        net.update (defaults, 48000.0);
    EXPECT_EQ (net.coefficientUpdates(), 1);
    EXPECT_EQ (net.glideStepSamplesLeft(), 0);

    const float b0At48k = net.lowPass (0).b0;
    const Hz moved = { 160, 800, 4100, 11000 };
    net.update (moved, 48000.0);
    net.update (moved, 48000.0);
    EXPECT_EQ (net.coefficientUpdates(), 2) << "a glide's first step";
    const int steps = glideToTheEnd (net);
    EXPECT_EQ (net.coefficientUpdates(), 1 + steps);
    net.update (moved, 48000.0);
    EXPECT_EQ (net.coefficientUpdates(), 1 + steps);

    // Same frequencies at a new rate: only an invalidate forces new coefficients, at once.
    net.invalidate();
    net.update (moved, 96000.0);
    EXPECT_EQ (net.coefficientUpdates(), 2 + steps);
    EXPECT_EQ (net.glideStepSamplesLeft(), 0);
    EXPECT_FLOAT_EQ (net.frequency (2), 4100.0f);
    EXPECT_NE (net.lowPass (0).b0, b0At48k);
}

bool same (const Biquad& a, const Biquad& b)
{
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}

// A moved crossover glides in steps of kGlideStep samples, a one-pole with the levels'
// 20 ms time constant: 99 % of the way (in log frequency, well below Nyquist) after about
// 92 ms, as a level takes. The others hold still, and it ends exactly on the new
// frequency's coefficients.
TEST (CrossoverNetwork, AMovedCrossoverGlidesThereStepByStep)
{
    constexpr double kRate = 48000.0;
    CrossoverNetwork net;
    const Hz from = { 160, 800, 4000, 11000 }, to = { 160, 800, 1500, 11000 };
    net.update (from, kRate);
    net.update (to, kRate);

    std::vector<float> published { net.frequency (2) };
    int reached99 = -1;
    for (int step = 1; net.glideStepSamplesLeft() > 0 && step < 10000; ++step)
    {
        net.glideStepRan (CrossoverNetwork::kGlideStep);
        published.push_back (net.frequency (2));
        if (reached99 < 0 && std::log (4000.0 / published.back()) >= 0.99 * std::log (4000.0 / 1500.0))
            reached99 = step;
        for (int j : { 0, 1, 3 })
            ASSERT_EQ (net.frequency (j), from[j]) << "crossover " << j + 1;
    }
    EXPECT_LT (published.front(), 4000.0f) << "the first step is under way at once";
    EXPECT_GT (published.front(), 3800.0f) << "and small";
    EXPECT_TRUE (std::is_sorted (published.rbegin(), published.rend())) << "never turning back";
    EXPECT_EQ (published.back(), 1500.0f);
    EXPECT_NEAR ((reached99 + 1) * CrossoverNetwork::kGlideStep / kRate * 1000.0, 92.0, 4.0);

    Biquad lp, hp;
    CrossoverNetwork::butterworth (1500.0, kRate, lp, hp);
    EXPECT_TRUE (same (net.lowPass (2), lp));
    EXPECT_TRUE (same (net.highPass (2), hp));
}

std::vector<float> bandSumImpulseResponse (const Hz& user, double sampleRate, size_t length, int flippedBand = -1)
{
    CrossoverNetwork net;
    net.update (user, sampleRate);
    std::vector<float> h (length);
    for (size_t i = 0; i < length; ++i)
    {
        float band[5][2] = {};
        splitSample (net, i == 0 ? 1.0f : 0.0f, 0.0f, band);
        for (int b = 0; b < 5; ++b)
            h[i] += b == flippedBand ? -band[b][0] : band[b][0];
    }
    return h;
}

struct FlatCase
{
    double sampleRate;
    float user[4];
};

class BandSum : public ::testing::TestWithParam<FlatCase> {};

TEST_P (BandSum, IsAnAllPassWithFlatMagnitude)
{
    const auto& c = GetParam();
    const auto db = testing_support::magnitudeDb (bandSumImpulseResponse (c.user, c.sampleRate, 1 << 16));
    const auto [lo, hi] = std::minmax_element (db.begin() + 1, db.end());
    EXPECT_NEAR (*lo, 0.0, 0.01);
    EXPECT_NEAR (*hi, 0.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P (Settings, BandSum,
                          ::testing::Values (FlatCase { 48000.0, { 160, 800, 4000, 11000 } },
                                             FlatCase { 44100.0, { 40, 300, 1500, 6000 } },
                                             FlatCase { 96000.0, { 300, 1500, 6000, 16000 } },
                                             FlatCase { 48000.0, { 300, 300, 1500, 6000 } },
                                             FlatCase { 22050.0, { 160, 800, 4000, 16000 } },
                                             FlatCase { 8000.0, { 160, 800, 4000, 11000 } }));

TEST (BandSum, NotFlatWithOneBandInverted)
{
    const Hz defaults = { 160, 800, 4000, 11000 };
    const auto db = testing_support::magnitudeDb (bandSumImpulseResponse (defaults, 48000.0, 1 << 16, 2));
    EXPECT_LT (*std::min_element (db.begin() + 1, db.end()), -6.0);
}

std::complex<double> response (const Biquad& s, double w)
{
    const std::complex<double> z1 = std::polar (1.0, -w), z2 = z1 * z1;
    return ((double) s.b0 + (double) s.b1 * z1 + (double) s.b2 * z2) / (1.0 + (double) s.a1 * z1 + (double) s.a2 * z2);
}

TEST (CrossoverNetwork, Lr4PairIsSixDbDownAndInPhaseAtItsCrossover)
{
    CrossoverNetwork net;
    const Hz user = { 160, 800, 4000, 11000 };
    net.update (user, 48000.0);
    for (int j = 0; j < 4; ++j)
    {
        const double w = 2.0 * M_PI * user[j] / 48000.0;
        const auto lp = response (net.lowPass (j), w) * response (net.lowPass (j), w);
        const auto hp = response (net.highPass (j), w) * response (net.highPass (j), w);
        EXPECT_NEAR (20.0 * std::log10 (std::abs (lp)), -6.02, 0.01);
        EXPECT_NEAR (20.0 * std::log10 (std::abs (hp)), -6.02, 0.01);
        EXPECT_NEAR (std::arg (lp / hp), 0.0, 1e-3);
    }
}

TEST (CrossoverNetwork, MonoLeavesTheRightBandsAtZero)
{
    CrossoverNetwork net;
    const Hz user = { 160, 800, 4000, 11000 };
    net.update (user, 48000.0);
    for (int i = 0; i < 1000; ++i)
    {
        float band[5][2] = {};
        splitSample (net, i % 7 == 0 ? 0.9f : -0.2f, 0.0f, band);
        for (auto& b : band)
            ASSERT_EQ (b[1], 0.0f);
    }
}

TEST (CrossoverNetwork, StaysStableAtVeryLowRates)
{
    for (double rate : { 8000.0, 11025.0, 14000.0 })
    {
        const Hz high = { 300, 1500, 6000, 16000 };
        const auto h = bandSumImpulseResponse (high, rate, 1 << 15);
        float tail = 0.0f;
        for (size_t i = h.size() - 1000; i < h.size(); ++i)
            tail = std::max (tail, std::abs (h[i]));
        EXPECT_LT (tail, 1e-6f) << rate;
    }
}

TEST (CrossoverNetwork, RecoversFromNonFiniteState)
{
    CrossoverNetwork net;
    const Hz user = { 160, 800, 4000, 11000 };
    net.update (user, 48000.0);
    float band[5][2] = {};
    splitSample (net, 1.0f, 0.0f, band);
    EXPECT_FALSE (net.recoverFromNonFinite());
    splitSample (net, std::numeric_limits<float>::quiet_NaN(), 0.0f, band);
    EXPECT_TRUE (net.recoverFromNonFinite());
    splitSample (net, 0.5f, 0.0f, band);
    for (auto& b : band)
        EXPECT_TRUE (std::isfinite (b[0]));
}
} // namespace
