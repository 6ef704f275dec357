#include "CrossoverNetwork.h"
#include "CrossoverSampleSplit.h"
#include "MultibandEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

struct Signal
{
    std::vector<std::vector<float>> channels;
    std::vector<float*> pointers;

    Signal (int numChannels, int numSamples) : channels ((size_t) numChannels, std::vector<float> ((size_t) numSamples))
    {
        for (auto& c : channels)
            pointers.push_back (c.data());
    }
    float* const* data() { return pointers.data(); }
    int size() const { return channels.empty() ? 0 : (int) channels[0].size(); }
};

Signal noise (int numChannels, int numSamples, float amplitude, unsigned seed = 1)
{
    Signal s (numChannels, numSamples);
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    for (auto& c : s.channels)
        for (auto& x : c)
            x = dist (rng);
    return s;
}

void processInBlocks (MultibandEngine& engine, Signal& s, const EngineParameters& p, int block = 512)
{
    const int numChannels = (int) s.channels.size();
    for (int start = 0; start < s.size(); start += block)
    {
        std::vector<float*> ptrs;
        for (auto& c : s.channels)
            ptrs.push_back (c.data() + start);
        engine.process (ptrs.data(), numChannels, std::min (block, s.size() - start), p);
    }
}

// The five-band sum on its own: the all-pass copy the dry path must equal.
std::vector<float> allPassCopy (const std::vector<float>& x, const EngineParameters& p)
{
    CrossoverNetwork net;
    net.update (p.xo, kRate);
    std::vector<float> y (x.size());
    for (size_t i = 0; i < x.size(); ++i)
    {
        float band[5][2] = {};
        splitSample (net, x[i], 0.0f, band);
        y[i] = band[0][0] + band[1][0] + band[2][0] + band[3][0] + band[4][0];
    }
    return y;
}

float maxAbsDifference (const std::vector<float>& a, const std::vector<float>& b, size_t from = 0)
{
    float d = 0.0f;
    for (size_t i = from; i < a.size(); ++i)
        d = std::max (d, std::abs (a[i] - b[i]));
    return d;
}

MultibandEngine& prepared (MultibandEngine& e, const EngineParameters& p, double rate = kRate)
{
    e.prepare (rate, p);
    return e;
}

TEST (MultibandEngine, DefaultsGiveTheAllPassCopy)
{
    EngineParameters p;
    MultibandEngine engine;
    prepared (engine, p);
    auto s = noise (1, 48000, 0.9f);
    const auto expected = allPassCopy (s.channels[0], p);
    processInBlocks (engine, s, p);
    // The band levels start at their raw -40 dB and glide out within the first blocks.
    EXPECT_LT (maxAbsDifference (s.channels[0], expected, 9600), 1e-5f);
    EXPECT_GT (engine.readings().bandGainReductionDb (0) + engine.readings().bandGainReductionDb (4), 0.0f)
        << "the compressors run and meter even when nothing compressed is heard";
}

TEST (MultibandEngine, SettlesAtTheStaticCurveInTheLowestBand)
{
    EngineParameters p;
    p.thr[0] = -20.0f;
    MultibandEngine engine;
    prepared (engine, p);
    // A constant level passes band 1 unchanged once the filters settle: -10 dBFS is
    // 10 dB over the threshold.
    Signal s (2, 96000);
    for (auto& c : s.channels)
        std::fill (c.begin(), c.end(), 0.316227766f);
    processInBlocks (engine, s, p);
    EXPECT_NEAR (engine.readings().bandGainReductionDb (0), 7.5f, 0.01f);
    EXPECT_NEAR (engine.readings().bandLevelDb (0), -10.0f, 0.01f);
    EXPECT_LT (engine.readings().bandGainReductionDb (1), 0.01f);
}

struct TargetCase
{
    const char* name;
    float lvl, lvlAll, dry;
    float expectedMix, expectedDry;
};

TEST (MultibandEngine, LevelTargetsSettle)
{
    const TargetCase cases[] = {
        { "band off at -39.9 even with +24 offset", -39.9f, 24.0f, 0.0f, 0.0f, 1.0f },
        { "just above off", -39.8f, 0.0f, 0.0f, std::pow (10.0f, -39.8f / 20.0f), 1.0f },
        { "capped at +24 dB", 12.0f, 24.0f, 0.0f, std::pow (10.0f, 24.0f / 20.0f), 1.0f },
        { "offset added", -6.0f, 3.0f, 0.0f, std::pow (10.0f, -3.0f / 20.0f), 1.0f },
        { "dry off at -39.9", 0.0f, 0.0f, -39.9f, 1.0f, 0.0f },
        { "dry just above off", 0.0f, 0.0f, -39.8f, 1.0f, std::pow (10.0f, -39.8f / 20.0f) },
    };
    for (const auto& c : cases)
    {
        EngineParameters p;
        for (auto& l : p.lvl)
            l = c.lvl;
        p.lvlAll = c.lvlAll;
        p.dry = c.dry;
        MultibandEngine engine;
        prepared (engine, p);
        Signal s (2, 24000);
        processInBlocks (engine, s, p);
        EXPECT_NEAR (engine.glidingGains().bandMix[2], c.expectedMix, 1e-4f * std::max (1.0f, c.expectedMix)) << c.name;
        EXPECT_NEAR (engine.glidingGains().dry, c.expectedDry, 1e-5f) << c.name;
    }
}

TEST (MultibandEngine, DryAndBandsOffFadeToSilence)
{
    EngineParameters p;
    p.dry = -40.0f;
    MultibandEngine engine;
    prepared (engine, p);
    auto s = noise (2, 9600, 0.5f);
    processInBlocks (engine, s, p);
    float tail = 0.0f;
    for (size_t i = 9000; i < 9600; ++i)
        tail = std::max (tail, std::abs (s.channels[0][i]));
    EXPECT_LT (tail, 1e-4f);
}

struct RoutingCase
{
    const char* name;
    bool solo[5], byp[5], bypass;
    float mix[5], dry[5];
    bool soloMode;
};

TEST (MultibandEngine, SoloBypassAndGlobalBypassRouting)
{
    // All band levels at 0 dB so a compressed part is visible as a mix gain of 1.
    const RoutingCase cases[] = {
        { "normal", { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, 0, { 1, 1, 1, 1, 1 }, { 1, 1, 1, 1, 1 }, false },
        { "band 2 bypassed", { 0, 0, 0, 0, 0 }, { 0, 1, 0, 0, 0 }, 0, { 1, 0, 1, 1, 1 }, { 1, 1, 1, 1, 1 }, false },
        { "band 3 solo", { 0, 0, 1, 0, 0 }, { 0, 0, 0, 0, 0 }, 0, { 0, 0, 1, 0, 0 }, { 0, 0, 0, 0, 0 }, true },
        { "solo on a bypassed band plays it dry", { 0, 0, 1, 0, 0 }, { 0, 0, 1, 0, 0 }, 0, { 0, 0, 0, 0, 0 }, { 0, 0, 1, 0, 0 }, true },
        { "two solos, one bypassed", { 1, 0, 0, 0, 1 }, { 1, 0, 0, 0, 0 }, 0, { 0, 0, 0, 0, 1 }, { 1, 0, 0, 0, 0 }, true },
        // Bypass plays the input over the processed sound, which carries on beneath.
        { "global bypass", { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, 1, { 1, 1, 1, 1, 1 }, { 1, 1, 1, 1, 1 }, false },
        { "global bypass over a solo", { 0, 1, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, 1, { 0, 1, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, true },
    };
    for (const auto& c : cases)
    {
        EngineParameters p;
        for (int b = 0; b < 5; ++b)
        {
            p.lvl[b] = 0.0f;
            p.solo[b] = c.solo[b];
            p.byp[b] = c.byp[b];
        }
        p.bypass = c.bypass;
        p.out = 6.0f;
        MultibandEngine engine;
        prepared (engine, p);
        auto s = noise (2, 24000, 0.25f);
        processInBlocks (engine, s, p);
        for (int b = 0; b < 5; ++b)
        {
            EXPECT_NEAR (engine.glidingGains().bandMix[b], c.mix[b], 1e-5f) << c.name << " band " << b + 1;
            EXPECT_NEAR (engine.glidingGains().bandDry[b], c.dry[b], 1e-5f) << c.name << " band " << b + 1;
        }
        // "out" applies, in solo mode too. A float one-pole glide stalls within about 1e-4
        // of its target.
        EXPECT_NEAR (engine.glidingGains().out, std::pow (10.0f, 0.3f), 2e-4f) << c.name;
        EXPECT_EQ (engine.glidingGains().bypass, c.bypass ? 1.0f : 0.0f) << c.name;
    }
}

// From the very first sample every gain is where the settings put it: a fresh engine plays
// a signal as one that has sat a while in silence at the same settings (nothing glides in
// after a start, a reset or a host's activation).
TEST (MultibandEngine, StartsWhereTheSettingsPutIt)
{
    const struct { const char* name; void (*set) (EngineParameters&); } cases[] = {
        { "a band bypassed at +12 dB under a -40 dB threshold",
          [] (EngineParameters& p) { p.thr[0] = -40.0f; p.lvl[0] = 12.0f; p.byp[0] = true; } },
        { "the whole plug-in bypassed", [] (EngineParameters& p) { p.thr[0] = -40.0f; p.lvl[0] = 12.0f; p.out = -6.0f; p.bypass = true; } },
        { "a band soloed", [] (EngineParameters& p) { p.lvl[2] = 3.0f; p.solo[2] = true; p.dry = -10.0f; } },
        { "a bypassed band soloed", [] (EngineParameters& p) { p.solo[1] = true; p.byp[1] = true; } },
        { "levels with All Bands, the dry signal off", [] (EngineParameters& p) { for (auto& l : p.lvl) l = 0.0f; p.lvlAll = 6.0f; p.dry = -40.0f; } },
        { "a level off, the output lowered", [] (EngineParameters& p) { p.lvl[3] = -40.0f; p.lvl[4] = 2.0f; p.out = -3.0f; } },
        { "every crossover moved", [] (EngineParameters& p) { p.xo[0] = 40.0f; p.xo[1] = 1500.0f; p.xo[2] = 1500.0f; p.xo[3] = 16000.0f; } },
    };
    for (const auto& c : cases)
    {
        EngineParameters p;
        c.set (p);
        // Prepared again after playing at the defaults, as after a host's reactivation.
        MultibandEngine fresh, settled, again;
        prepared (fresh, p);
        prepared (settled, p);
        prepared (again, EngineParameters {});
        Signal silence (2, 96000);
        processInBlocks (settled, silence, p);
        auto before = noise (2, 9600, 0.5f, 3);
        processInBlocks (again, before, EngineParameters {});
        prepared (again, p);

        auto a = noise (2, 9600, 0.5f), b = noise (2, 9600, 0.5f), d = noise (2, 9600, 0.5f);
        processInBlocks (fresh, a, p);
        processInBlocks (settled, b, p);
        processInBlocks (again, d, p);
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_LT (maxAbsDifference (a.channels[(size_t) ch], b.channels[(size_t) ch], 0), 1e-5f) << c.name << ", channel " << ch;
            EXPECT_EQ (a.channels[(size_t) ch], d.channels[(size_t) ch]) << c.name << ", prepared again, channel " << ch;
        }
    }
}

// A crossover moved while playing glides there in steps counted from the move, not from
// each block, so hosts that cut their blocks anywhere hear the same samples, and the
// frequencies published for the graph follow the glide.
TEST (MultibandEngine, CrossoversGlideTheSameWhateverTheBlockSizes)
{
    auto from = EngineParameters {}, to = from;
    for (auto* p : { &from, &to })
        for (int b = 0; b < 5; ++b)
        {
            p->thr[b] = -30.0f;
            p->lvl[b] = 0.0f;
        }
    const float moved[] = { 300.0f, 300.0f, 6000.0f, 6000.0f };
    std::copy (std::begin (moved), std::end (moved), to.xo);
    constexpr int kMoveAt = 4800, kLength = 19200;

    const auto render = [&] (int block, std::vector<float>* published) {
        MultibandEngine engine;
        prepared (engine, from);
        auto s = noise (2, kLength, 0.5f);
        for (int start = 0; start < kLength;)
        {
            const int n = std::min (start < kMoveAt ? kMoveAt - start : block, block);
            float* ptrs[] = { s.channels[0].data() + start, s.channels[1].data() + start };
            engine.process (ptrs, 2, std::min (n, kLength - start), start < kMoveAt ? from : to);
            start += n;
            if (published != nullptr)
                published->push_back (engine.readings().crossoverHz (2));
        }
        return s.channels;
    };

    std::vector<float> published;
    const auto reference = render (64, &published);
    EXPECT_GT (published[kMoveAt / 64], 4000.0f) << "gliding up";
    EXPECT_LT (published[kMoveAt / 64], 4200.0f) << "from where it was";
    EXPECT_TRUE (std::is_sorted (published.begin(), published.end()));
    EXPECT_EQ (published.back(), 6000.0f);
    for (int block : { 1, 37, 512, 4096 })
        EXPECT_EQ (render (block, nullptr), reference) << "in blocks of " << block;
}

// Bypass plays the input itself, at the gain Match asks for, whatever the settings say,
// while the engine runs on beneath: its meters move, and switching back fades to the sound
// an engine never bypassed plays, to the bit.
TEST (MultibandEngine, GlobalBypassPlaysTheInputWhileTheEngineRunsOn)
{
    for (const float matchDb : { 0.0f, -6.0f })
    {
        EngineParameters p;
        for (auto& l : p.lvl)
            l = 6.0f;
        for (auto& t : p.thr)
            t = -30.0f;
        p.out = -12.0f;
        p.dry = -20.0f;
        p.solo[1] = true;
        p.xo[1] = 400.0f;
        p.bypassGainDb = matchDb;
        auto bypassed = p;
        bypassed.bypass = true;

        MultibandEngine engine, never;
        prepared (engine, bypassed);
        prepared (never, p);
        const auto input = noise (2, 48000, 0.5f);
        auto s = input, t = input;
        processInBlocks (engine, s, bypassed);
        processInBlocks (never, t, p);
        const float gain = std::pow (10.0f, matchDb / 20.0f);
        for (int ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < input.channels[0].size(); ++i)
                ASSERT_EQ (s.channels[(size_t) ch][i], input.channels[(size_t) ch][i] * gain) << matchDb << " dB, sample " << i;
        EXPECT_GT (engine.readings().bandGainReductionDb (1), 1.0f) << "compressing beneath";

        // Back: after the fade, what the never bypassed engine plays.
        auto u = noise (2, 24000, 0.5f, 9), v = u;
        processInBlocks (engine, u, p);
        processInBlocks (never, v, p);
        EXPECT_GT (maxAbsDifference (u.channels[0], v.channels[0]), 0.01f) << "fading";
        EXPECT_EQ (std::vector<float> (u.channels[0].begin() + 19200, u.channels[0].end()),
                   std::vector<float> (v.channels[0].begin() + 19200, v.channels[0].end()));
        EXPECT_EQ (engine.glidingGains().bypass, 0.0f);
    }
}

TEST (MultibandEngine, OutputGainGlidesWithoutAStep)
{
    EngineParameters p;
    MultibandEngine engine;
    prepared (engine, p);
    Signal s (1, 4800);
    p.out = 12.0f;
    const float target = std::pow (10.0f, 0.6f);
    std::vector<float> gains;
    for (int i = 0; i < s.size(); ++i)
    {
        float* ch = s.channels[0].data() + i;
        engine.process (&ch, 1, 1, p);
        gains.push_back (engine.glidingGains().out);
    }
    EXPECT_LT (gains[0] - 1.0f, 0.01f * (target - 1.0f)) << "no step";
    const auto reached = std::find_if (gains.begin(), gains.end(), [&] (float g) { return (g - 1.0f) >= 0.99f * (target - 1.0f); });
    ASSERT_NE (reached, gains.end());
    const double ms = (double) (reached - gains.begin() + 1) / kRate * 1000.0;
    EXPECT_NEAR (ms, 92.0, 1.0);
}

TEST (MultibandEngine, MonoMatchesStereoWithSilentRightAndExtraChannelsAreCleared)
{
    EngineParameters p;
    p.lvl[1] = 0.0f;
    p.thr[1] = -30.0f;
    MultibandEngine mono, stereo, three;
    prepared (mono, p);
    prepared (stereo, p);
    prepared (three, p);

    auto m = noise (1, 9600, 0.7f);
    Signal st (2, 9600), tr (3, 9600);
    st.channels[0] = m.channels[0];
    tr.channels[0] = m.channels[0];
    std::fill (tr.channels[2].begin(), tr.channels[2].end(), 0.3f);

    processInBlocks (mono, m, p);
    processInBlocks (stereo, st, p);
    processInBlocks (three, tr, p);

    EXPECT_EQ (m.channels[0], st.channels[0]);
    EXPECT_EQ (tr.channels[0], st.channels[0]);
    EXPECT_TRUE (std::all_of (tr.channels[2].begin(), tr.channels[2].end(), [] (float x) { return x == 0.0f; }));
    EXPECT_EQ (mono.readings().outLevelDb (0), mono.readings().outLevelDb (1));
}

TEST (MultibandEngine, NoChannelsStillAdvancesTheGlides)
{
    EngineParameters p;
    MultibandEngine engine;
    prepared (engine, p);
    p.out = 12.0f;
    engine.process (nullptr, 0, 9600, p);
    EXPECT_NEAR (engine.glidingGains().out, std::pow (10.0f, 0.6f), 1e-3f);
    EXPECT_EQ (engine.readings().outLevelDb (0), -120.0f);
    EXPECT_EQ (engine.readings().analyser().writePosition(), 9600 & 8191);
    EXPECT_EQ (engine.readings().analyser().samples()[100].load(), 0.0f);
}

TEST (MultibandEngine, SilenceMetersAtTheFloor)
{
    EngineParameters p;
    MultibandEngine engine;
    prepared (engine, p);
    Signal s (2, 512);
    engine.process (s.data(), 2, 512, p);
    EXPECT_EQ (engine.readings().outLevelDb (0), -120.0f);
    EXPECT_EQ (engine.readings().outLevelDb (1), -120.0f);
    for (int b = 0; b < 5; ++b)
    {
        EXPECT_EQ (engine.readings().bandLevelDb (b), -120.0f);
        EXPECT_EQ (engine.readings().bandGainReductionDb (b), 0.0f);
    }
}

TEST (MultibandEngine, AnalyserRingPositionsAndWrap)
{
    EngineParameters p;
    MultibandEngine engine;
    prepared (engine, p);

    Signal block (2, 512);
    for (int i = 0; i < 16; ++i)
        engine.process (block.data(), 2, 512, p);
    EXPECT_EQ (engine.readings().analyser().writePosition(), 0);

    // A stereo block longer than the ring keeps its last 8192 mono samples in order.
    Signal big (2, 10000);
    for (int i = 0; i < 10000; ++i)
    {
        big.channels[0][(size_t) i] = (float) i;
        big.channels[1][(size_t) i] = (float) i + 2.0f;
    }
    engine.process (big.data(), 2, 10000, p);
    const int pos = engine.readings().analyser().writePosition();
    EXPECT_EQ (pos, 1808);
    for (int k = 0; k < 8192; ++k)
        ASSERT_EQ (engine.readings().analyser().samples()[(pos + k) & 8191].load(), (float) (10000 - 8192 + k) + 1.0f) << k;
}

TEST (MultibandEngine, RecoversAfterNonFiniteInput)
{
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        EngineParameters p;
        p.lvl[0] = p.lvl[2] = 0.0f;
        p.thr[0] = p.thr[2] = -30.0f;
        MultibandEngine engine;
        prepared (engine, p);
        auto poison = noise (2, 512, 0.5f);
        poison.channels[0][100] = bad;
        poison.channels[1][300] = -bad;
        engine.process (poison.data(), 2, 512, p);

        auto after = noise (2, 512, 0.5f, 7);
        engine.process (after.data(), 2, 512, p);
        for (auto& c : after.channels)
            for (float x : c)
                ASSERT_TRUE (std::isfinite (x)) << bad;
        for (int b = 0; b < 5; ++b)
            EXPECT_TRUE (std::isfinite (engine.readings().bandGainReductionDb (b)));
    }
}

TEST (MultibandEngine, StableAndBoundedAtEightKilohertz)
{
    EngineParameters p;
    for (auto& l : p.lvl)
        l = 12.0f;
    p.lvlAll = 24.0f;
    MultibandEngine engine;
    prepared (engine, p, 8000.0);
    auto s = noise (2, 16000, 1.0f);
    processInBlocks (engine, s, p, 64);
    for (auto& c : s.channels)
        for (float x : c)
            ASSERT_LT (std::abs (x), 100.0f);
}
} // namespace
