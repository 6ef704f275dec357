#include "MultibandProcessor.h"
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

// A drag on Mid that takes the others to the range's end and back, in one gesture: each
// lands where it started. The same moves without a gesture lose the clamped distances.
TEST (ThresholdLink, WithinAGestureFollowersKeepTheirSpacing)
{
    const float start[5] = { -10, -20, -30, -25, -15 };
    for (const bool inGesture : { true, false })
    {
        ThresholdLink link;
        float now[5];
        std::copy (std::begin (start), std::end (start), now);
        const auto tick = [&] { link.tick (now, true, [&now] (int band, float db) { now[band] = db; }); };
        tick();
        if (inGesture)
            link.gestureBegan (2);
        for (const float mid : { -20.0f, -8.0f, -19.0f, -30.0f }) // one value a tick
        {
            now[2] = mid;
            tick();
        }
        if (inGesture)
            link.gestureEnded (2);
        tick();
        if (inGesture)
            for (int b = 0; b < 5; ++b)
                EXPECT_FLOAT_EQ (now[b], start[b]) << "band " << b;
        else
            EXPECT_FLOAT_EQ (now[0], -22.0f) << "without a gesture, Low keeps what clamping took";

        // After the gesture, a move is followed by its own distance again.
        const float before = now[1];
        now[2] -= 2.0f;
        tick();
        EXPECT_FLOAT_EQ (now[1], before - 2.0f);
    }
}

// The processor tells the link of gestures on the thresholds, as the window and hosts
// make them.
TEST (ThresholdLink, TheProcessorsGesturesKeepTheSpacingOfADrag)
{
    MultibandProcessor p;
    const auto set = [&p] (const char* id, float db) {
        auto& parameter = *p.apvts.getParameter (id);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (db));
    };
    const auto low = [&p] { return p.apvts.getRawParameterValue ("thr1")->load(); };
    p.linkThresholds();
    set ("thr1", -40.0f); // two moved at once: neither leads
    set ("thr2", -45.0f);
    p.linkThresholds();
    ASSERT_FLOAT_EQ (low(), -40.0f);

    auto& mid = *p.apvts.getParameter ("thr3");
    const float midStart = mid.convertFrom0to1 (mid.getValue());
    mid.beginChangeGesture();
    for (const float db : { midStart - 30.0f, midStart - 10.0f, midStart })
    {
        set ("thr3", db);
        p.linkThresholds();
    }
    mid.endChangeGesture();
    p.linkThresholds();
    EXPECT_FLOAT_EQ (low(), -40.0f);
}
