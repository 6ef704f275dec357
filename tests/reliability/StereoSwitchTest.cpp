#include "ChangeSplatter.h"

#include <gtest/gtest.h>

#include <string>

namespace stereoswitch
{
namespace
{
using namespace changesplatter;

constexpr double kRate = 48000.0;
constexpr int kBlock = 64;
// The channel read plays the sine 12 dB below the other: each mode compresses it by its
// own amount, so the modes differ there.
constexpr float kQuieter = 0.25f;

struct Switch
{
    const char* name;
    Settings from, to;
};

const Settings kCompressing = { { "thr1", -30.0f }, { "thr2", -30.0f }, { "thr3", -30.0f }, { "lvl1", 0.0f },
                                { "lvl2", 0.0f },   { "lvl3", 0.0f },   { "ratio", 6.0f },  { "dry", -6.0f } };
constexpr float kLinked = 0.0f, kUnlinked = 1.0f, kMidSide = 2.0f;

const Switch kSwitches[] = {
    { "LinkedToUnlinked", { { "stereo", kLinked } }, { { "stereo", kUnlinked } } },
    { "UnlinkedToLinked", { { "stereo", kUnlinked } }, { { "stereo", kLinked } } },
    { "LinkedToMidSide", { { "stereo", kLinked } }, { { "stereo", kMidSide } } },
    { "MidSideToLinked", { { "stereo", kMidSide } }, { { "stereo", kLinked } } },
    { "UnlinkedToMidSide", { { "stereo", kUnlinked } }, { { "stereo", kMidSide } } },
    { "MidSideToUnlinked", { { "stereo", kMidSide } }, { { "stereo", kUnlinked } } },
    { "FocusMidToSide", { { "stereo", kMidSide }, { "focus2", 1.0f }, { "focus3", 1.0f } }, { { "focus2", 2.0f }, { "focus3", 2.0f } } },
    { "FocusToMidAndSide", { { "stereo", kMidSide }, { "focus2", 2.0f } }, { { "focus2", 0.0f } } },
};

class StereoSwitch : public ::testing::TestWithParam<Switch> {};

// No click: a switch of mode or focus while compressing splatters no more than the Output
// moving across its range does on the same sine.
TEST_P (StereoSwitch, SplattersNoMoreThanTheOutputMovingAcrossItsRange)
{
    const auto& c = GetParam();
    auto before = kCompressing;
    before.insert (before.end(), c.from.begin(), c.from.end());
    auto levelBefore = kCompressing;
    levelBefore.push_back ({ "out", -12.0f });
    const auto level = worstOverPhases (kRate, kBlock, 600.0, 1600.0, levelBefore, { { "out", 12.0f } }, kQuieter);
    const auto change = worstOverPhases (kRate, kBlock, 600.0, 1600.0, before, c.to, kQuieter);
    RecordProperty ("output_move_dbfs", std::to_string (level.changeDb));
    RecordProperty ("splatter_dbfs", std::to_string (change.changeDb));
    std::printf ("%s: %.1f dBFS, the Output's move %.1f dBFS, floor %.1f dBFS\n", c.name, change.changeDb, level.changeDb, change.floorDb);
    EXPECT_LE (change.changeDb, level.changeDb);
}

INSTANTIATE_TEST_SUITE_P (Stereo, StereoSwitch, ::testing::ValuesIn (kSwitches), [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });
} // namespace
} // namespace stereoswitch
