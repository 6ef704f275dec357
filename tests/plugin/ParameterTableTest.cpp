#include "ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
TEST (ParameterTable, IdsArePrefixAndOneBasedNumber)
{
    const struct { const params::Family& family; int index; const char* id; } cases[] = {
        { params::kThreshold, 0, "thr1" }, { params::kSolo, 4, "solo5" }, { params::kCrossover, 3, "xo4" },
        { params::kLevel, 2, "lvl3" },     { params::kRatio, 0, "ratio" }, { params::kLevelAll, 0, "lvlall" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (params::id (c.family, c.index), c.id);
}

TEST (ParameterTable, EveryEntryIsConsistent)
{
    // An edit to the table that breaks one of these would reach hosts and saved states.
    ASSERT_EQ ((int) params::all().size(), params::kNumParameters);
    std::set<std::string> seen;
    for (const auto& p : params::all())
    {
        SCOPED_TRACE (p.id);
        EXPECT_TRUE (seen.insert (p.id).second) << "duplicate ID";
        const auto& r = p.range();
        EXPECT_LT (r.min, r.max);
        EXPECT_GT (r.interval, 0.0f);
        EXPECT_GT (r.skew, 0.0f);
        EXPECT_GE (p.defaultValue(), r.min);
        EXPECT_LE (p.defaultValue(), r.max);
        if (p.family->isChoice())
        {
            EXPECT_EQ (p.defaultValue(), std::floor (p.defaultValue()));
            EXPECT_NE (p.family->choices[1], nullptr);
        }
        if (p.family->hasOff())
        {
            EXPECT_GT (p.family->offAtOrBelow, r.min);
            EXPECT_LT (p.family->offAtOrBelow, r.max);
        }
    }
}

TEST (ParameterTable, OnlyTheLevelsHaveAnOffLevel)
{
    for (const auto& p : params::all())
        EXPECT_EQ (p.family->hasOff(), p.family == &params::kLevel || p.family == &params::kDry) << p.id;
    EXPECT_FLOAT_EQ (params::kLevel.offAtOrBelow, -39.9f);
}

TEST (ParameterTable, NeighbouringCrossoverRangesMeet)
{
    for (int c = 1; c < params::kNumCrossovers; ++c)
        EXPECT_EQ (params::kCrossover.range (c - 1).max, params::kCrossover.range (c).min) << c;
}

TEST (ParameterTable, ChoicesSwitchOnAboveHalf)
{
    EXPECT_FALSE (params::isOn (0.0f));
    EXPECT_FALSE (params::isOn (0.5f));
    EXPECT_TRUE (params::isOn (0.51f));
    EXPECT_TRUE (params::isOn (1.0f));
}
} // namespace
