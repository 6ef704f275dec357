#include "EngineRender.h"
#include "MultibandEngine.h"
#include "ReferenceEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <random>
#include <vector>

namespace
{
struct Setting
{
    const char* name;
    double rate;
    int channels;
    int block;
    EngineParameters params;
    // Switched to from the second half on, where a row moves a switch while it plays.
    std::optional<EngineParameters> later = std::nullopt;
};

std::vector<Setting> settings()
{
    auto solo = enginerender::compressing (false);
    solo.solo[1] = solo.solo[3] = true;
    solo.byp[3] = true;
    auto moved = enginerender::compressing (true);
    moved.xo[0] = 300.0f;
    moved.xo[1] = 300.0f;
    moved.xo[3] = 16000.0f;
    auto delta = enginerender::compressing (false);
    delta.delta = true;
    auto deltaSolo = solo;
    deltaSolo.delta = true;
    auto matched = enginerender::compressing (true);
    matched.bypass = true;
    matched.bypassGainDb = -3.5f;
    auto deltaBypassed = delta;
    deltaBypassed.bypass = true;
    auto apart = enginerender::compressing (false);
    const float widest[] = { 40.0f, 1500.0f, 1500.0f, 16000.0f };
    std::copy (std::begin (widest), std::end (widest), apart.xo);
    auto bypassedApart = apart;
    bypassedApart.bypass = true;
    bypassedApart.bypassGainDb = 2.0f;
    auto perBand = enginerender::compressing (true);
    perBand.ratioPerBand = true;
    const float ratios[] = { 1.5f, 10.0f, 2.5f, 8.0f, 4.0f };
    std::copy (std::begin (ratios), std::end (ratios), perBand.bandRatio);
    const auto inMode = [] (EngineParameters q, StereoMode mode) {
        q.stereo = mode;
        return q;
    };
    const auto unlinked = inMode (enginerender::compressing (false), StereoMode::unlinked);
    const auto midSide = inMode (enginerender::compressing (true), StereoMode::midSide);
    auto focused = inMode (enginerender::compressing (false), StereoMode::midSide);
    focused.focus[0] = focused.focus[3] = Focus::mid;
    focused.focus[1] = focused.focus[4] = Focus::side;
    auto focusedOtherwise = focused;
    std::swap (focusedOtherwise.focus[0], focusedOtherwise.focus[1]);
    focusedOtherwise.focus[2] = Focus::side;
    auto soloUnlinked = inMode (solo, StereoMode::unlinked);
    auto deltaMidSide = inMode (delta, StereoMode::midSide);
    deltaMidSide.focus[2] = Focus::side;
    auto perBandMidSide = inMode (perBand, StereoMode::midSide);
    auto matchedMidSide = inMode (matched, StereoMode::midSide);
    auto apartUnlinked = inMode (apart, StereoMode::unlinked);
    return {
        { "defaults", 48000.0, 2, 512, EngineParameters {} },
        { "all bands compressing", 48000.0, 2, 512, enginerender::compressing (false) },
        { "automatic release", 44100.0, 2, 333, enginerender::compressing (true) },
        { "solo and band bypass", 96000.0, 2, 64, solo },
        { "mono", 48000.0, 1, 1000, enginerender::compressing (true) },
        { "spaced crossovers at 22.05 kHz", 22050.0, 2, 7, moved },
        { "delta", 48000.0, 2, 256, delta },
        { "delta with solo and band bypass", 44100.0, 2, 100, deltaSolo },
        { "delta switched on while playing", 48000.0, 2, 512, enginerender::compressing (false), delta },
        { "delta switched off while playing", 48000.0, 1, 480, delta, enginerender::compressing (false) },
        { "bypassed at a matching gain", 48000.0, 2, 512, matched },
        { "bypass while delta plays", 48000.0, 2, 512, delta, deltaBypassed },
        { "crossovers gliding apart", 44100.0, 2, 64, enginerender::compressing (false), apart },
        { "crossovers gliding together, mono", 96000.0, 1, 333, apart, moved },
        { "bypass switched on while playing, matched", 44100.0, 2, 100, enginerender::compressing (true), matched },
        { "bypass switched off as the crossovers glide, mono", 48000.0, 1, 64, bypassedApart, enginerender::compressing (false) },
        { "a ratio per band", 48000.0, 2, 512, perBand },
        { "ratios per band switched to shared while playing", 44100.0, 2, 100, perBand, enginerender::compressing (true) },
        { "unlinked", 48000.0, 2, 512, unlinked },
        { "unlinked with solo and band bypass", 96000.0, 2, 64, soloUnlinked },
        { "mid/side, automatic release", 44100.0, 2, 333, midSide },
        { "mid/side with each focus", 48000.0, 2, 256, focused },
        { "mid/side with a ratio per band", 48000.0, 2, 512, perBandMidSide },
        { "mid/side delta", 48000.0, 2, 100, deltaMidSide },
        { "mid/side bypassed at a matching gain", 48000.0, 2, 512, matchedMidSide },
        { "mid/side, mono", 48000.0, 1, 480, midSide },
        { "unlinked, mono", 48000.0, 1, 480, unlinked },
        { "linked switched to unlinked while playing", 48000.0, 2, 64, enginerender::compressing (false), unlinked },
        { "unlinked switched to linked while playing", 44100.0, 2, 100, unlinked, enginerender::compressing (false) },
        { "unlinked switched to mid/side while playing", 48000.0, 2, 512, inMode (enginerender::compressing (true), StereoMode::unlinked), midSide },
        { "mid/side switched to linked while playing", 48000.0, 2, 7, midSide, enginerender::compressing (true) },
        { "linked switched to mid/side as the crossovers glide", 44100.0, 2, 64, enginerender::compressing (false), inMode (apart, StereoMode::midSide) },
        { "mid/side switched to unlinked under delta", 48000.0, 2, 256, deltaMidSide, inMode (delta, StereoMode::unlinked) },
        { "unlinked switched to mid/side as the bypass fades in", 48000.0, 2, 100, apartUnlinked, inMode (bypassedApart, StereoMode::midSide) },
        { "focus switched while playing", 48000.0, 2, 512, focused, focusedOtherwise },
    };
}

// A signal that drives every band: a swept tone over noise with a loud middle section.
std::vector<std::vector<float>> programme (int channels, int samples, double rate)
{
    std::mt19937 rng (11);
    std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
    std::vector<std::vector<float>> x ((size_t) channels, std::vector<float> ((size_t) samples));
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
        {
            const double t = i / rate;
            const float loud = (i > samples / 3 && i < 2 * samples / 3) ? 1.0f : 0.25f;
            x[(size_t) c][(size_t) i] = loud * (0.6f * (float) std::sin (2.0 * M_PI * (50.0 + 4000.0 * t) * t + c) + noise (rng));
        }
    return x;
}

// Once per build of the engine's per-sample work; those this library or processor lacks are skipped.
class EngineMatchesReference : public ::testing::TestWithParam<lanebuilds::Build> {};

TEST_P (EngineMatchesReference, OutputAndMetersOverATableOfSettings)
{
    const enginerender::UsingBuild build (GetParam());
    if (! build.runs())
        GTEST_SKIP() << lanebuilds::name (GetParam()) << " does not run here";

    for (const auto& s : settings())
    {
        const int samples = (int) s.rate; // one second
        auto fast = programme (s.channels, samples, s.rate);
        auto plain = fast;

        MultibandEngine engine;
        ReferenceEngine reference;
        engine.prepare (s.rate, s.params);
        reference.prepare (s.rate, s.params);

        // Only the vectorised log and exp differ from the library's, by float rounding.
        constexpr float tolerance = 2e-5f;
        float worst = 0.0f;
        for (int start = 0; start < samples; start += s.block)
        {
            const int n = std::min (s.block, samples - start);
            std::vector<float*> a, b;
            for (int c = 0; c < s.channels; ++c)
            {
                a.push_back (fast[(size_t) c].data() + start);
                b.push_back (plain[(size_t) c].data() + start);
            }
            const auto& params = s.later && start >= samples / 2 ? *s.later : s.params;
            engine.process (a.data(), s.channels, n, params);
            reference.process (b.data(), s.channels, n, params);

            for (int c = 0; c < s.channels; ++c)
                for (int i = 0; i < n; ++i)
                    worst = std::max (worst, std::abs (a[(size_t) c][i] - b[(size_t) c][i]));
            // Levels as peaks: near silence, rounding moves a level by more than 1e-3 dB.
            const auto samePeak = [] (float engineDb, float peak) {
                const float enginePeak = engineDb <= -120.0f ? 0.0f : std::pow (10.0f, engineDb / 20.0f);
                return ::testing::AssertionResult (std::abs (enginePeak - peak) <= 1.2e-4f * peak + 1e-6f)
                       << engineDb << " dB against a peak of " << peak;
            };
            for (int band = 0; band < 5; ++band)
            {
                for (int ch = 0; ch < 2; ++ch)
                {
                    ASSERT_NEAR (engine.readings().bandGainReductionDb (band, ch), reference.grMax[ch][band], 1e-3f) << s.name << ", channel " << ch;
                    ASSERT_TRUE (samePeak (engine.readings().bandLevelDb (band, ch), reference.peakMax[ch][band])) << s.name << ", channel " << ch;
                }
                // Hosts get the larger.
                ASSERT_NEAR (engine.readings().bandGainReductionDb (band), std::max (reference.grMax[0][band], reference.grMax[1][band]), 1e-3f) << s.name;
                ASSERT_TRUE (samePeak (engine.readings().bandLevelDb (band), std::max (reference.peakMax[0][band], reference.peakMax[1][band]))) << s.name;
            }
        }
        EXPECT_LT (worst, tolerance) << s.name;
    }
}

INSTANTIATE_TEST_SUITE_P (Builds, EngineMatchesReference, ::testing::ValuesIn (lanebuilds::kBuilds),
                          [] (const auto& paramInfo) { return std::string (lanebuilds::name (paramInfo.param)); });
} // namespace
