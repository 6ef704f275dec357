#include "HostControl.h"
#include "Splatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

struct Reading
{
    double floorDb = -300.0, changeDb = -300.0;
};

// A full-scale sine through a processor at Init plus `before`, in blocks of `block`
// samples except that one ends where, after about 0.3 s, the `change` is set as a host or
// a preset step sets it. The splatter above aboveHz is read over the 0.4 s from there,
// and its floor over the 0.1 s before.
Reading listen (double rate, int block, double sineHz, double aboveHz, const Settings& before, const Settings& change, long changeAt)
{
    MultibandProcessor processor;
    for (const auto& [id, value] : before)
        hostcontrol::set (processor, id, value);
    processor.prepareToPlay (rate, block);

    Splatter splatter (aboveHz, rate);
    juce::AudioBuffer<float> audio (2, block);
    juce::MidiBuffer midi;
    const long floorFrom = changeAt - (long) (0.1 * rate), end = changeAt + (long) (0.4 * rate);
    const double increment = 2.0 * M_PI * sineHz / rate;
    Reading r;
    for (long start = 0; start < end;)
    {
        if (start == changeAt)
        {
            r.floorDb = splatter.peakDb();
            splatter.restartPeak();
            for (const auto& [id, value] : change)
                hostcontrol::set (processor, id, value);
        }
        const int n = (int) (start < changeAt ? std::min<long> (block, changeAt - start) : block);
        juce::AudioBuffer<float> part (audio.getArrayOfWritePointers(), 2, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                part.setSample (c, i, (float) std::sin (std::fmod ((double) (start + i) * increment, 2.0 * M_PI)));
        processor.processBlock (part, midi);
        for (int i = 0; i < n; ++i)
        {
            if (start + i == floorFrom)
                splatter.restartPeak();
            splatter.add (part.getSample (0, i));
        }
        start += n;
    }
    r.changeDb = splatter.peakDb();
    return r;
}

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

class CrossoverJump : public ::testing::TestWithParam<std::tuple<Jump, double>>
{
protected:
    // The worst over four moments a quarter of the sine's period apart, so the reading
    // does not depend on where in its cycle the sine was.
    Reading worst (int block, const Settings& before, const Settings& change) const
    {
        const auto& [jump, rate] = GetParam();
        Reading w;
        for (int k = 0; k < 4; ++k)
        {
            const long at = std::lround (0.3 * rate + k * rate / jump.sineHz / 4.0);
            const auto r = listen (rate, block, jump.sineHz, jump.aboveHz, before, change, at);
            w.floorDb = std::max (w.floorDb, r.floorDb);
            w.changeDb = std::max (w.changeDb, r.changeDb);
        }
        return w;
    }
};

// A crossover that jumps glides there as every level glides, so it splatters no more
// than a level change does: here, the Output moving across its whole range, measured on
// the same sine, and the same whatever the host's blocks. (At 48 kHz, xo3 jumping from
// 4000 to 1500 Hz splattered at -24 dBFS on the 3 kHz sine; gliding, -78; the Output's
// move gives -66, the steady floor -133.)
TEST_P (CrossoverJump, SplattersNoMoreThanTheOutputMovingAcrossItsRange)
{
    const auto& [jump, rate] = GetParam();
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
