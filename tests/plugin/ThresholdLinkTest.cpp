#include "GestureLog.h"
#include "MultibandProcessor.h"
#include "ProcessorAccess.h"
#include "ThresholdGestures.h"
#include "ThresholdLink.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using processoraccess::set;
using processoraccess::value;
using Thresholds = ThresholdLink::Thresholds;

TEST (ThresholdLink, OthersMoveByTheLeadsOffsetHeldToTheRange)
{
    const struct { const char* what; Thresholds anchors; int lead; float db; Thresholds placed; } cases[] = {
        { "Mid down 10 dB", { -5, -55, -10, -10, -30 }, 2, -20, { -15, -60, -20, -20, -40 } },
        { "Mid up 5 dB, two held at 0 dB", { -2, -1, -10, -4, -30 }, 2, -5, { 0, 0, -5, 0, -25 } },
        { "High to the bottom, all held at -60 dB", { -10, -20, -30, -40, -50 }, 4, -60, { -20, -30, -40, -50, -60 } },
        { "Low where it was: nothing moves", { -10, -20, -30, -40, -50 }, 0, -10, { -10, -20, -30, -40, -50 } },
        { "the lead as given, even past where the others stop", { -50, -20, -20, -20, -20 }, 0, 0, { 0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        const auto placed = ThresholdLink (c.anchors).withLeadAt (c.lead, c.db);
        for (size_t b = 0; b < placed.size(); ++b)
            EXPECT_FLOAT_EQ (placed[b], c.placed[b]) << c.what << ", band " << b;
    }
}

// Every move places the bands from the anchors, not from the last move: out to the
// range's end and back restores the spacing.
TEST (ThresholdLink, PlacesFromTheAnchorsEveryTime)
{
    const ThresholdLink link ({ -10, -20, -30, -25, -15 });
    EXPECT_FLOAT_EQ (link.withLeadAt (2, -8)[0], 0.0f);
    const auto back = link.withLeadAt (2, -30);
    EXPECT_EQ (back, (Thresholds { -10, -20, -30, -25, -15 }));
}

struct Window
{
    MultibandProcessor processor;
    ThresholdGestures gestures { processor.apvts };
    GestureLog log { processor, 1 };

    explicit Window (bool linked = true)
    {
        set (processor, "link", linked ? 1.0f : 0.0f);
        const float start[] = { -10, -20, -30, -25, -15 };
        for (int b = 0; b < 5; ++b)
            set (processor, params::id (params::kThreshold, b).c_str(), start[b]);
        log.events.clear();
    }

    Thresholds thresholds()
    {
        Thresholds now;
        for (int b = 0; b < 5; ++b)
            now[(size_t) b] = value (processor, params::id (params::kThreshold, b).c_str());
        return now;
    }
};

// What reaches the host: with Link on, each band's change inside its own gesture, the
// dragged band first; a band that does not move is not announced. With Link off, the one
// band.
TEST (ThresholdGestures, EveryMovedBandReachesTheHostInsideItsGesture)
{
    const struct { const char* what; bool linked; juce::StringArray events; Thresholds after; } cases[] = {
        { "linked",
          true,
          { "begin thr3", "begin thr1", "begin thr2", "begin thr4", "begin thr5",
            "set thr3 -20.0", "set thr1 0.0", "set thr2 -10.0", "set thr4 -15.0", "set thr5 -5.0",
            "set thr3 -18.0", "set thr2 -8.0", "set thr4 -13.0", "set thr5 -3.0",
            "end thr3", "end thr1", "end thr2", "end thr4", "end thr5" },
          { 0, -8, -18, -13, -3 } },
        { "free", false, { "begin thr3", "set thr3 -20.0", "set thr3 -18.0", "end thr3" }, { -10, -20, -18, -25, -15 } },
    };
    for (const auto& c : cases)
    {
        Window w (c.linked);
        w.gestures.begin (2);
        EXPECT_TRUE (w.gestures.isOpen());
        w.gestures.moveTo (-20.0f);
        w.gestures.moveTo (-18.0f);
        w.gestures.end();
        EXPECT_FALSE (w.gestures.isOpen());
        EXPECT_EQ (w.log.events, c.events) << c.what;
        EXPECT_EQ (w.thresholds(), c.after) << c.what;
    }
}

// Within one drag every band is placed from where it stood as the drag began; the next
// drag begins where the last one left them.
TEST (ThresholdGestures, ADragToTheEndAndBackRestoresTheSpacing)
{
    Window w;
    const auto start = w.thresholds();
    w.gestures.begin (2);
    for (const float mid : { -20.0f, -8.0f, -19.0f, -30.0f })
        w.gestures.moveTo (mid);
    w.gestures.end();
    EXPECT_EQ (w.thresholds(), start);

    w.gestures.begin (2);
    w.gestures.moveTo (-8.0f);
    w.gestures.end();
    w.gestures.begin (2);
    w.gestures.moveTo (-30.0f);
    w.gestures.end();
    EXPECT_EQ (w.thresholds(), (Thresholds { -22, -22, -30, -25, -22 })) << "two drags: the bands keep what the range's end took";
}

// Moves that are gestures of their own (the notches of a wheel turn) are one turn while
// they come in a row on one band with nothing else moving a threshold: a turn out to the
// range's end and back restores the spacing too.
TEST (ThresholdGestures, AWheelTurnIsPlacedFromWhereItBegan)
{
    const struct { const char* what; std::function<void (Window&)> between; Thresholds after; } cases[] = {
        { "one turn", [] (Window&) {}, { -10, -20, -30, -25, -15 } },
        { "the host moved HiMid mid-turn: the rest starts from there", [] (Window& w) { set (w.processor, "thr4", -40.0f); },
          { -12, -20, -30, -52, -15 } },
        { "a notch on LoMid ends Mid's turn", [] (Window& w) { w.gestures.setOnce (1, -9.0f); }, { -12, -20, -30, -25, -15 } },
        { "a drag ends it", [] (Window& w) { w.gestures.begin (2); w.gestures.end(); }, { -12, -20, -30, -25, -15 } },
    };
    for (const auto& c : cases)
    {
        Window w;
        for (const float mid : { -26.0f, -22.0f, -18.0f })
            w.gestures.setOnce (2, mid);
        ASSERT_EQ (w.thresholds(), (Thresholds { 0, -8, -18, -13, -3 })) << c.what;
        c.between (w);
        for (const float mid : { -22.0f, -26.0f, -30.0f })
            w.gestures.setOnce (2, mid);
        EXPECT_EQ (w.thresholds(), c.after) << c.what;
    }
}
} // namespace
