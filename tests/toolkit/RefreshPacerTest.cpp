#include "RefreshPacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// The times at which a pacer refreshes, for blanks every frameMs from 0 to untilMs,
// leaving out those inside a gap (a stalled message thread).
std::vector<double> refreshes (double frameMs, double untilMs, double gapFrom = -1.0, double gapTo = -1.0)
{
    qf::RefreshPacer pacer (33.0);
    std::vector<double> times;
    for (int n = 0; n * frameMs <= untilMs; ++n)
    {
        const double t = n * frameMs;
        if (t >= gapFrom && t < gapTo)
            continue;
        if (pacer.isDue (t))
            times.push_back (t);
    }
    return times;
}
} // namespace

// About 30 refreshes a second at any display rate, never two in a burst, and none further
// apart than the period and one frame.
TEST (RefreshPacer, OncePerPeriodOnAverageAtEveryDisplayRate)
{
    struct Case { double hz; int refreshes; };
    const Case cases[] = { { 60.0, 301 }, { 100.0, 304 }, { 144.0, 304 }, { 240.0, 304 }, { 30.0, 301 } };
    for (const auto& c : cases)
    {
        const double frame = 1000.0 / c.hz;
        const auto times = refreshes (frame, 10000.0);
        EXPECT_NEAR ((double) times.size(), c.refreshes, 1.0) << c.hz << " Hz";
        for (size_t k = 1; k < times.size(); ++k)
        {
            const double step = times[k] - times[k - 1];
            EXPECT_GE (step, std::min (25.0, frame) - 1.0e-9) << c.hz << " Hz at " << times[k];
            EXPECT_LE (step, std::max (33.0 + frame, frame) + 1.0e-9) << c.hz << " Hz at " << times[k];
        }
    }
    // At 60 Hz exactly every second frame.
    const auto sixty = refreshes (1000.0 / 60.0, 1000.0);
    for (size_t k = 1; k < sixty.size(); ++k)
        EXPECT_NEAR (sixty[k] - sixty[k - 1], 2000.0 / 60.0, 1.0e-6);
}

// After a stall the first blank refreshes, and the next refresh is a period later: no
// burst to catch up on the missed ones.
TEST (RefreshPacer, AfterAStallStartsAgainWithoutCatchingUp)
{
    const auto times = refreshes (10.0, 2000.0, 500.0, 1500.0);
    const auto first = std::find_if (times.begin(), times.end(), [] (double t) { return t >= 1500.0; });
    ASSERT_NE (first, times.end());
    EXPECT_EQ (*first, 1500.0);
    ASSERT_NE (first + 1, times.end());
    EXPECT_GE (*(first + 1) - *first, 28.0);
}
