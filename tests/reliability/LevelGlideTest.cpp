#include "HostControl.h"
#include "OutputWatch.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 64;
// Inside the lowest band at the default crossovers; after the 0.5 s lead-in the step
// lands on the sine's crest, where a jump in gain would be largest.
constexpr float kSineHz = 60.5f;
constexpr float kSineLevel = 0.5f;

using Settings = std::vector<std::pair<const char*, float>>;

struct StepCase
{
    const char* name;
    Settings before; // on top of the defaults
    const char* id;  // the one parameter that steps
    float to;
};

// Every level parameter stepping across most of its range, in both directions where the
// change is audible on a low sine.
const StepCase kSteps[] = {
    { "BandLevelUpFromOff", { { "lvl1", -40.0f } }, "lvl1", 12.0f },
    { "BandLevelDownToOff", { { "lvl1", 12.0f } }, "lvl1", -40.0f },
    { "AllBandsUp", { { "lvl1", 0.0f }, { "lvlall", -24.0f } }, "lvlall", 24.0f },
    { "AllBandsDown", { { "lvl1", 0.0f }, { "lvlall", 24.0f } }, "lvlall", -24.0f },
    { "DryOff", { { "dry", 6.0f } }, "dry", -40.0f },
    { "DryOn", { { "dry", -40.0f }, { "lvl1", -20.0f } }, "dry", 6.0f },
    { "OutputUp", { { "out", -12.0f } }, "out", 12.0f },
    { "OutputDown", { { "out", 12.0f } }, "out", -12.0f },
    { "GlobalBypassOn", { { "out", -12.0f } }, "bypass", 1.0f },
    { "GlobalBypassOff", { { "lvl1", 12.0f }, { "bypass", 1.0f } }, "bypass", 0.0f },
    { "BandBypassOn", { { "lvl1", 12.0f } }, "byp1", 1.0f },
    { "BandBypassOff", { { "lvl1", 12.0f }, { "byp1", 1.0f } }, "byp1", 0.0f },
    { "SoloTheSineBand", { { "lvl1", 12.0f } }, "solo1", 1.0f },
    { "SoloAnotherBand", {}, "solo3", 1.0f },
    { "UnsoloAnotherBand", { { "solo3", 1.0f } }, "solo3", 0.0f },
};

// Three instances hear the same sine: one whose parameter steps, one that keeps the old
// settings and one that had the new settings all along. Their differences show how the
// stepping one moves from the old output to the new, whatever the sine's phase.
class LevelStep : public ::testing::TestWithParam<StepCase>
{
protected:
    struct Stretch
    {
        float largestStep = 0.0f;    // of the stepping one, from the stretch's first sample on
        double changeEnergy = 0.0;   // of stepping minus unchanged
        double fullEnergy = 0.0;     // of changed-all-along minus unchanged
        double remainingPeak = 0.0;  // of stepping minus changed-all-along
    };

    void SetUp() override
    {
        for (auto* p : { &stepping, &unchanged, &changed })
            for (const auto& [id, value] : GetParam().before)
                hostcontrol::set (*p, id, value);
        hostcontrol::set (changed, GetParam().id, GetParam().to);
        for (auto* p : { &stepping, &unchanged, &changed })
            p->prepareToPlay (kRate, kBlock);
    }

    Stretch play (double seconds)
    {
        Stretch s;
        watch.resetSteps();
        for (int i = 0; i < (int) std::lround (seconds * kRate / kBlock); ++i)
        {
            signal.fill (a);
            b.makeCopyOf (a, true);
            c.makeCopyOf (a, true);
            stepping.processBlock (a, midi);
            unchanged.processBlock (b, midi);
            changed.processBlock (c, midi);
            watch.add (a);
            for (int n = 0; n < kBlock; ++n)
            {
                const double x = a.getSample (0, n), y = b.getSample (0, n), z = c.getSample (0, n);
                s.changeEnergy += (x - y) * (x - y);
                s.fullEnergy += (z - y) * (z - y);
                s.remainingPeak = std::max (s.remainingPeak, std::abs (x - z));
            }
        }
        s.largestStep = watch.largestStep();
        return s;
    }

    MultibandProcessor stepping, unchanged, changed;
    juce::AudioBuffer<float> a { 2, kBlock }, b { 2, kBlock }, c { 2, kBlock };
    juce::MidiBuffer midi;
    TestSignal signal { kRate, kSineHz, kSineLevel, 0.0f };
    // One watch for the whole run, so the step into each stretch is measured too.
    OutputWatch watch;
};

// A gain that jumps within a sample makes a step of up to the whole gain change times
// the sine's level; a 20 ms glide adds at most about a sixth of the sine's own largest
// step. Over the first 5 ms a 20 ms glide covers about an eighth of the change (in
// amplitude, weighted by the signal; less where two glides meet, as when solo fades one
// band out while the dry scaling rises), and after 0.2 s it is over.
TEST_P (LevelStep, GlidesOver20MsInsteadOfStepping)
{
    const auto settled = play (0.5);
    const float ownStepBefore = settled.largestStep;
    hostcontrol::set (stepping, GetParam().id, GetParam().to);

    const auto first5ms = play (0.005);
    const auto rest = play (0.2);
    const auto after = play (0.1);

    const float ownStep = std::max (ownStepBefore, after.largestStep);
    const float largestTransitionStep = std::max (first5ms.largestStep, rest.largestStep);
    const double movedSoFar = std::sqrt (first5ms.changeEnergy / first5ms.fullEnergy);

    ASSERT_GT (after.fullEnergy, 0.1 * kSineLevel * kSineLevel * 0.1 * kRate * 0.5) << "the step should be audible";
    EXPECT_LE (largestTransitionStep, 1.25f * ownStep);
    EXPECT_GT (movedSoFar, 0.02);
    EXPECT_LT (movedSoFar, 0.3);
    EXPECT_LT (after.remainingPeak, 0.01 * kSineLevel);
}

std::string stepName (const ::testing::TestParamInfo<StepCase>& step) { return step.param.name; }

INSTANTIATE_TEST_SUITE_P (LevelParameters, LevelStep, ::testing::ValuesIn (kSteps), stepName);

// Entering solo mode with "dry" away from 0 dB: the soloed bands are heard at unity, and
// the dry scaling must glide there rather than drop out in one sample.
const StepCase kSoloWithDryAwayFromUnity[] = {
    { "SoloTheSineBandWithDryAt6", { { "dry", 6.0f } }, "solo1", 1.0f },
    { "SoloAnotherBandWithDryAtMinus6", { { "dry", -6.0f } }, "solo3", 1.0f },
};
INSTANTIATE_TEST_SUITE_P (SoloSwitch, LevelStep, ::testing::ValuesIn (kSoloWithDryAwayFromUnity), stepName);
} // namespace
