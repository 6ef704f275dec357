#include "ChangeSplatter.h"
#include "HostControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using namespace changesplatter;

constexpr double kSwitchRate = 48000.0;
constexpr int kSwitchBlock = 64;

struct Switch
{
    const char* name;
    Settings settings; // on top of Init
    bool on;           // bypass switched on, or off
    double sineHz, aboveHz;
};

// At Init the processed sound is the crossovers' all-pass: the input's level at every
// frequency, in another phase. Compressing, it differs in level too.
const Settings kCompressing = { { "thr1", -30.0f }, { "thr2", -30.0f }, { "thr3", -30.0f }, { "lvl1", 0.0f },
                                { "lvl2", 0.0f },   { "lvl3", 0.0f },   { "ratio", 6.0f },  { "dry", -6.0f } };

const Switch kSwitches[] = {
    { "OnAtInit", {}, true, 3000.0, 8000.0 },
    { "OffAtInit", {}, false, 3000.0, 8000.0 },
    { "OnAtInitLow", {}, true, 100.0, 267.0 },
    { "OffAtInitLow", {}, false, 100.0, 267.0 },
    { "OnCompressing", kCompressing, true, 600.0, 1600.0 },
    { "OffCompressing", kCompressing, false, 600.0, 1600.0 },
};

// Three processors hear the same full-scale sine: one that switches Bypass after 0.5 s,
// one that stays as it was and one that had the new setting all along. The switching one
// must leave the first without a step and reach the second, with nothing left of the
// other side: no phase jump, no lasting phase difference.
class BypassSwitch : public ::testing::TestWithParam<Switch>
{
protected:
    struct Run
    {
        std::vector<float> input, switching, from, to;
        long switchAt = 0;
    };

    static Run play()
    {
        const auto& c = GetParam();
        MultibandProcessor switching, from, to;
        for (auto* p : { &switching, &from, &to })
        {
            for (const auto& [id, value] : c.settings)
                hostcontrol::set (*p, id, value);
            hostcontrol::set (*p, "bypass", c.on ? 0.0f : 1.0f);
        }
        hostcontrol::set (to, "bypass", c.on ? 1.0f : 0.0f);
        for (auto* p : { &switching, &from, &to })
            p->prepareToPlay (kSwitchRate, kSwitchBlock);

        Run r;
        r.switchAt = (long) (0.5 * kSwitchRate);
        const long end = r.switchAt + (long) (0.5 * kSwitchRate);
        juce::AudioBuffer<float> a (2, kSwitchBlock), b (2, kSwitchBlock), d (2, kSwitchBlock);
        juce::MidiBuffer midi;
        for (long start = 0; start < end; start += kSwitchBlock)
        {
            if (start == r.switchAt)
                hostcontrol::set (switching, "bypass", c.on ? 1.0f : 0.0f);
            for (int i = 0; i < kSwitchBlock; ++i)
            {
                const auto x = (float) std::sin (std::fmod ((double) (start + i) * 2.0 * M_PI * c.sineHz / kSwitchRate, 2.0 * M_PI));
                r.input.push_back (x);
                for (auto* buffer : { &a, &b, &d })
                    for (int ch = 0; ch < 2; ++ch)
                        buffer->setSample (ch, i, x);
            }
            switching.processBlock (a, midi);
            from.processBlock (b, midi);
            to.processBlock (d, midi);
            for (int i = 0; i < kSwitchBlock; ++i)
            {
                r.switching.push_back (a.getSample (0, i));
                r.from.push_back (b.getSample (0, i));
                r.to.push_back (d.getSample (0, i));
            }
        }
        return r;
    }

    // The largest difference over [fromMs, toMs) after the switch.
    static float largest (const Run& r, const std::vector<float>& x, const std::vector<float>& y, double fromMs, double toMs)
    {
        float d = 0.0f;
        for (long i = r.switchAt + (long) (fromMs * kSwitchRate / 1000.0); i < r.switchAt + (long) (toMs * kSwitchRate / 1000.0); ++i)
            d = std::max (d, std::abs (x[(size_t) i] - y[(size_t) i]));
        return d;
    }
};

TEST_P (BypassSwitch, FadesBetweenTheProcessedSoundAndTheInputItself)
{
    const auto& c = GetParam();
    const auto r = play();
    const auto& bypassed = c.on ? r.to : r.from;
    EXPECT_EQ (bypassed, r.input) << "Bypass plays the input itself";

    const float change = largest (r, r.to, r.from, 0.0, 500.0);
    ASSERT_GT (change, 0.1f) << "the two sides should differ";
    EXPECT_EQ (largest (r, r.switching, r.from, -500.0, 0.0), 0.0f) << "nothing moves before the switch";
    // The 20 ms fade moves about 5 % of the way in the first millisecond, and leaves less
    // than 1 % after 100 ms.
    EXPECT_LT (largest (r, r.switching, r.from, 0.0, 1.0), 0.06f * change);
    EXPECT_LT (largest (r, r.switching, r.to, 100.0, 150.0), 0.01f * change);
    EXPECT_EQ (largest (r, r.switching, r.to, 400.0, 500.0), 0.0f) << "the other side, to the bit";
}

// No click: the switch splatters no more than the Output moving across its range does on
// the same sine.
TEST_P (BypassSwitch, SplattersNoMoreThanTheOutputMovingAcrossItsRange)
{
    const auto& c = GetParam();
    auto before = c.settings;
    before.push_back ({ "bypass", c.on ? 0.0f : 1.0f });
    const auto level = worstOverPhases (kSwitchRate, kSwitchBlock, c.sineHz, c.aboveHz, { { "out", -12.0f } }, { { "out", 12.0f } });
    const auto bypass = worstOverPhases (kSwitchRate, kSwitchBlock, c.sineHz, c.aboveHz, before, { { "bypass", c.on ? 1.0f : 0.0f } });
    RecordProperty ("output_move_dbfs", std::to_string (level.changeDb));
    RecordProperty ("splatter_dbfs", std::to_string (bypass.changeDb));
    EXPECT_LT (bypass.floorDb, bypass.changeDb - 10.0) << "the steady floor should be far below";
    EXPECT_LE (bypass.changeDb, level.changeDb);
}

INSTANTIATE_TEST_SUITE_P (Bypass, BypassSwitch, ::testing::ValuesIn (kSwitches), [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });
} // namespace
