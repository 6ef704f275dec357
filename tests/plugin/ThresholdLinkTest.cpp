#include "ThresholdLink.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Thresholds = float[ThresholdLink::kBands];

struct Recorder
{
    std::vector<std::pair<int, float>> calls;
    ThresholdLink::SetThreshold setter()
    {
        return [this] (int band, float db) { calls.emplace_back (band, db); };
    }
};

struct LinkCase
{
    const char* name;
    float before[5];
    float after[5];
    bool linked;
    std::vector<std::pair<int, float>> expectedMoves;
};

TEST (ThresholdLink, TableOfMoves)
{
    const LinkCase cases[] = {
        { "band 3 down by 10 dB", { -5, -55, -10, -10, -30 }, { -5, -55, -20, -10, -30 }, true,
          { { 0, -15.0f }, { 1, -60.0f }, { 3, -20.0f }, { 4, -40.0f } } },
        { "two moved in one tick", { -5, -55, -10, -10, -30 }, { -6, -55, -20, -10, -30 }, true, {} },
        { "a 0.049 dB change is not a move", { -5, -55, -10, -10, -30 }, { -5, -55, -10.049f, -10, -30 }, true, {} },
        { "free thresholds never follow", { -5, -55, -10, -10, -30 }, { -5, -55, -20, -10, -30 }, false, {} },
        { "clamped at 0 dB", { -2, -1, -10, -4, -30 }, { -2, -1, -5, -4, -30 }, true,
          { { 0, 0.0f }, { 1, 0.0f }, { 3, 0.0f }, { 4, -25.0f } } },
    };

    for (const auto& c : cases)
    {
        ThresholdLink link;
        Recorder rec;
        link.tick (c.before, c.linked, rec.setter());
        EXPECT_TRUE (rec.calls.empty()) << c.name << ": the first tick only takes a snapshot";
        link.tick (c.after, c.linked, rec.setter());
        ASSERT_EQ (rec.calls.size(), c.expectedMoves.size()) << c.name;
        for (size_t i = 0; i < rec.calls.size(); ++i)
        {
            EXPECT_EQ (rec.calls[i].first, c.expectedMoves[i].first) << c.name;
            EXPECT_NEAR (rec.calls[i].second, c.expectedMoves[i].second, 1e-4f) << c.name;
        }
    }
}

TEST (ThresholdLink, SnapshotKeepsTheMovedValues)
{
    ThresholdLink link;
    Recorder rec;
    link.tick ({ -5, -55, -10, -10, -30 }, true, rec.setter());
    link.tick ({ -5, -55, -20, -10, -30 }, true, rec.setter());
    EXPECT_FLOAT_EQ (link.lastThreshold (1), -60.0f);

    // The host reflects the followers' new values: nothing moves again.
    rec.calls.clear();
    link.tick ({ -15, -60, -20, -20, -40 }, true, rec.setter());
    EXPECT_TRUE (rec.calls.empty());
}

TEST (ThresholdLink, NoMoveAfterInvalidate)
{
    ThresholdLink link;
    Recorder rec;
    link.tick ({ -5, -5, -5, -5, -5 }, true, rec.setter());
    link.invalidate();
    link.tick ({ -5, -5, -20, -5, -5 }, true, rec.setter());
    EXPECT_TRUE (rec.calls.empty());
    link.tick ({ -5, -5, -20, -5, -5 }, true, rec.setter());
    EXPECT_TRUE (rec.calls.empty());
}
} // namespace

namespace
{
// A host that cannot be told of followers (an LV2 port) moves its band alone: noted before
// the parameter changes, whichever tick sees the change first.
TEST (ThresholdLink, HostMovesLeadNoOtherBand)
{
    ThresholdLink link;
    Recorder recorder;
    Thresholds start { -10, -10, -10, -10, -10 };
    link.tick (start, true, recorder.setter());

    // Noted, but the tick comes before the parameter changes: the note waits for it.
    link.noteHostMove (1, -30.0f);
    link.tick (start, true, recorder.setter());
    Thresholds moved { -10, -30, -10, -10, -10 };
    link.tick (moved, true, recorder.setter());
    EXPECT_TRUE (recorder.calls.empty());

    // The next move of that band is the user's again, and leads.
    Thresholds userMove { -10, -20, -10, -10, -10 };
    link.tick (userMove, true, recorder.setter());
    const std::vector<std::pair<int, float>> expected { { 0, 0.0f }, { 2, 0.0f }, { 3, 0.0f }, { 4, 0.0f } };
    EXPECT_EQ (recorder.calls, expected);
}
} // namespace
