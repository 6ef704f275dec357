#include "EngineRender.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using lanebuilds::Build;

TEST (LaneBuilds, OnlyBuildsThatRunHereCanBeUsed)
{
    EXPECT_TRUE (lanebuilds::runs (Build::portable));
    EXPECT_TRUE (lanebuilds::runs (lanebuilds::best()));
    // The widest build that runs is the fastest.
    const Build widest = lanebuilds::runs (Build::avx512) ? Build::avx512
                       : lanebuilds::runs (Build::avx2)   ? Build::avx2
                                                          : Build::portable;
    EXPECT_EQ (lanebuilds::best(), widest);

    const Build before = lanebuilds::inUse();
    for (Build build : lanebuilds::kBuilds)
    {
        const enginerender::UsingBuild scope (build);
        EXPECT_EQ (scope.runs(), lanebuilds::runs (build)) << lanebuilds::name (build);
        EXPECT_EQ (lanebuilds::inUse(), scope.runs() ? build : before) << lanebuilds::name (build);
    }
    EXPECT_EQ (lanebuilds::inUse(), before);
}

// Every lane does the same operations in the same order whatever the vector width, so the
// builds must agree to the bit: audio, meters, and the states carried between blocks.
TEST (LaneBuilds, EveryBuildGivesThePortableBuildsBits)
{
    int compared = 0;
    auto cases = enginerender::cases();
    for (auto& c : enginerender::stereoCases())
        cases.push_back (c);
    for (const auto& c : cases)
    {
        const int samples = (int) c.rate / 4;
        enginerender::Result portable;
        {
            const enginerender::UsingBuild scope (Build::portable);
            portable = enginerender::render (c, samples);
        }
        for (Build build : lanebuilds::kBuilds)
        {
            const enginerender::UsingBuild scope (build);
            if (build == Build::portable || ! scope.runs())
                continue;
            const auto r = enginerender::render (c, samples);
            for (size_t ch = 0; ch < r.audio.size(); ++ch)
                for (size_t i = 0; i < r.audio[ch].size(); ++i)
                    ASSERT_EQ (std::memcmp (&r.audio[ch][i], &portable.audio[ch][i], sizeof (float)), 0)
                        << lanebuilds::name (build) << ", " << c.name << ": channel " << ch << ", sample " << i << ": "
                        << r.audio[ch][i] << " against " << portable.audio[ch][i];
            ASSERT_EQ (r.meters.size(), portable.meters.size());
            EXPECT_EQ (std::memcmp (r.meters.data(), portable.meters.data(), r.meters.size() * sizeof (float)), 0)
                << lanebuilds::name (build) << ", " << c.name;
            ++compared;
        }
    }
    if (compared == 0)
        GTEST_SKIP() << "only the portable build runs here";
}
} // namespace
