#include "ChangeSplatter.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace
{
using namespace changesplatter;

struct Jump
{
    const char* name;
    const char* id;
    float from, to;
    double sineHz, aboveHz; // a sine the move changes, and where its splatter is read from
};

// Each crossover across its range and by a little, both ways.
const Jump kJumps[] = {
    { "Xover1Up", "xo1", 40.0f, 300.0f, 100.0, 267.0 },
    { "Xover1Down", "xo1", 300.0f, 40.0f, 100.0, 267.0 },
    { "Xover1UpALittle", "xo1", 160.0f, 180.0f, 170.0, 453.0 },
    { "Xover1DownALittle", "xo1", 180.0f, 160.0f, 170.0, 453.0 },
    { "Xover2Up", "xo2", 300.0f, 1500.0f, 600.0, 1600.0 },
    { "Xover2Down", "xo2", 1500.0f, 300.0f, 600.0, 1600.0 },
    { "Xover2UpALittle", "xo2", 800.0f, 900.0f, 850.0, 2267.0 },
    { "Xover2DownALittle", "xo2", 900.0f, 800.0f, 850.0, 2267.0 },
    { "Xover3Up", "xo3", 1500.0f, 6000.0f, 3000.0, 8000.0 },
    { "Xover3Down", "xo3", 4000.0f, 1500.0f, 3000.0, 8000.0 },
    { "Xover3UpALittle", "xo3", 4000.0f, 4400.0f, 4200.0, 11200.0 },
    { "Xover3DownALittle", "xo3", 4400.0f, 4000.0f, 4200.0, 11200.0 },
    { "Xover4Up", "xo4", 6000.0f, 16000.0f, 4500.0, 12000.0 },
    { "Xover4Down", "xo4", 16000.0f, 6000.0f, 4500.0, 12000.0 },
    { "Xover4UpALittle", "xo4", 11000.0f, 12000.0f, 7000.0, 18667.0 },
    { "Xover4DownALittle", "xo4", 12000.0f, 11000.0f, 7000.0, 18667.0 },
};

class CrossoverJump : public ::testing::TestWithParam<std::tuple<Jump, double>> {};

// A crossover that jumps glides there as every level glides, so it splatters no more
// than a level change does: here, the Output moving across its whole range, measured on
// the same sine, and the same whatever the host's blocks. (At 48 kHz, xo3 jumping from
// 4000 to 1500 Hz splattered at -24 dBFS on the 3 kHz sine; gliding, -78; the Output's
// move gives -66, the steady floor -133.)
TEST_P (CrossoverJump, SplattersNoMoreThanTheOutputMovingAcrossItsRange)
{
    const auto& [jump, rate] = GetParam();
    const auto worst = [&] (int block, const Settings& before, const Settings& change) {
        return worstOverPhases (rate, block, jump.sineHz, jump.aboveHz, before, change);
    };
    const auto level = worst (512, { { jump.id, jump.from }, { "out", -12.0f } }, { { "out", 12.0f } });
    RecordProperty ("output_move_dbfs", std::to_string (level.changeDb));
    for (int block : { 1, 64, 512, 4096 })
    {
        const auto r = worst (block, { { jump.id, jump.from } }, { { jump.id, jump.to } });
        RecordProperty ("splatter_dbfs_in_blocks_of_" + std::to_string (block), std::to_string (r.changeDb));
        EXPECT_LT (r.floorDb, r.changeDb - 10.0) << "in blocks of " << block << ": the steady floor should be far below";
        EXPECT_LE (r.changeDb, level.changeDb) << "in blocks of " << block;
    }
}

INSTANTIATE_TEST_SUITE_P (Crossovers, CrossoverJump, ::testing::Combine (::testing::ValuesIn (kJumps), ::testing::Values (44100.0, 48000.0, 96000.0)),
                          [] (const auto& paramInfo) {
                              return std::string (std::get<0> (paramInfo.param).name) + "At" + std::to_string ((int) std::get<1> (paramInfo.param));
                          });
} // namespace
