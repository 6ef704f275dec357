#include "ParameterTable.h"
#include "PinnedParameters.h"
#include "SyntheticParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <set>
#include <string>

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

TEST (ParameterTable, IndexOfAMemberIsItsRegistrationIndex)
{
    const auto& table = params::all();
    for (int i = 0; i < (int) table.size(); ++i)
        EXPECT_EQ (params::indexOf (*table[(size_t) i].family, table[(size_t) i].index), i) << table[(size_t) i].id;
    EXPECT_EQ (params::indexOf (params::kLevelAll), 40);
    EXPECT_EQ (params::indexOf (params::kBandRatio, params::kNumBands - 1), params::kNumParameters - 1);
    EXPECT_EQ (params::indexOf (synthetic::kThreeWay), -1);
    EXPECT_EQ (params::indexOf (params::kThreshold, 5), -1);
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

// What is wrong with a record of host identities, or empty: the first release's lines
// first, as it published them; each later line after them, for a release no earlier than
// the line before, with a port after every port before and a higher hint for a later
// release; no ID or id twice.
std::string recordProblem (const PinnedParameter* begin, const PinnedParameter* end)
{
    constexpr int kFirstReleasesParameters = 41;
    std::set<std::string> ids;
    std::set<std::uint32_t> clapIds, vst3Ids;
    for (const auto* line = begin; line != end; ++line)
    {
        const int n = (int) (line - begin);
        const std::string id = line->id;
        if (! ids.insert (id).second || ! clapIds.insert (line->clapId).second || ! vst3Ids.insert (line->vst3Id).second)
            return id + ": an ID or id pinned twice";
        if (n < kFirstReleasesParameters)
        {
            if (std::string (line->since) != "1.0.0" || line->lv2Port != 9u + (std::uint32_t) n || line->versionHint != 1)
                return id + ": not as the first release published it";
            continue;
        }
        if (n == kFirstReleasesParameters ? line->lv2Port < 56 : line->lv2Port <= line[-1].lv2Port)
            return id + ": its port is not after every port before it";
        params::Version since {}, before {};
        std::sscanf (line->since, "%d.%d.%d", &since.major, &since.minor, &since.micro);
        std::sscanf (line[-1].since, "%d.%d.%d", &before.major, &before.minor, &before.micro);
        if (! (params::kFirstRelease < since) || since < before)
            return id + ": of the first release, or of a release before the line above's";
        if (line->versionHint != params::versionHint (since) || line->versionHint < line[-1].versionHint)
            return id + ": its version hint is not its release's";
    }
    return ids.size() < (size_t) kFirstReleasesParameters ? "the first release's lines are missing" : "";
}

TEST (ParameterTable, RecordOfHostIdentitiesOnlyGrowsAtItsEnd)
{
    EXPECT_EQ (recordProblem (std::begin (kPinnedParameters), std::end (kPinnedParameters)), "");

    // The check itself, on records that grew well and badly.
    std::vector<PinnedParameter> first (std::begin (kPinnedParameters), std::begin (kPinnedParameters) + 41);
    const struct { const char* name; std::vector<PinnedParameter> appended; const char* problem; } cases[] = {
        { "one later parameter", { { "tilt", "1.2.0", 56, 1, 1, 1002000 } }, "" },
        { "two releases later", { { "tilt", "1.2.0", 56, 1, 1, 1002000 }, { "knee", "1.4.0", 57, 2, 2, 1004000 } }, "" },
        { "a port among the meters", { { "tilt", "1.2.0", 55, 1, 1, 1002000 } }, "tilt: its port" },
        { "a port before the line above", { { "tilt", "1.2.0", 57, 1, 1, 1002000 }, { "knee", "1.2.0", 56, 2, 2, 1002000 } }, "knee: its port" },
        { "of the first release", { { "tilt", "1.0.0", 56, 1, 1, 1 } }, "tilt: of the first release" },
        { "an earlier release than the line above", { { "tilt", "1.4.0", 56, 1, 1, 1004000 }, { "knee", "1.2.0", 57, 2, 2, 1002000 } }, "knee: of the first release" },
        { "the first release's hint", { { "tilt", "1.2.0", 56, 1, 1, 1 } }, "tilt: its version hint" },
        { "an ID again", { { "thr1", "1.2.0", 56, 1, 1, 1002000 } }, "thr1: an ID" },
        { "a CLAP id again", { { "tilt", "1.2.0", 56, 0x17f858b8u, 1, 1002000 } }, "tilt: an ID" },
    };
    for (const auto& c : cases)
    {
        auto record = first;
        record.insert (record.end(), c.appended.begin(), c.appended.end());
        const auto problem = recordProblem (record.data(), record.data() + record.size());
        EXPECT_EQ (problem.substr (0, std::string (c.problem).size()), c.problem) << c.name << ": " << problem;
        EXPECT_EQ (problem.empty(), std::string (c.problem).empty()) << c.name;
    }
    auto changed = first;
    changed[3].lv2Port = 60;
    EXPECT_NE (recordProblem (changed.data(), changed.data() + changed.size()), "") << "a first release's port moved";
}

// Each parameter has its line in the record, with its release, LV2 port and version hint;
// the record names no parameter the table lacks, whose sessions would lose it.
TEST (ParameterTable, MatchesTheRecordOfHostIdentities)
{
    std::set<std::string> ids;
    for (const auto& p : params::all())
    {
        SCOPED_TRACE (p.id);
        const auto* line = std::find_if (std::begin (kPinnedParameters), std::end (kPinnedParameters),
                                         [&p] (const PinnedParameter& pinned) { return p.id == pinned.id; });
        ASSERT_NE (line, std::end (kPinnedParameters)) << "not in tests/support/PinnedParameters.h";
        EXPECT_EQ (params::text (p.since()), line->since);
        EXPECT_EQ (p.lv2Port(), line->lv2Port);
        EXPECT_EQ (params::versionHint (p.since()), line->versionHint);
        ids.insert (p.id);
    }
    for (const auto& pinned : kPinnedParameters)
        EXPECT_EQ (ids.count (pinned.id), 1u) << pinned.id << " is pinned but the table lacks it";
}

TEST (ParameterTable, LaterReleasesHaveHigherVersionHints)
{
    const params::Version releases[] = { { 1, 0, 0 }, { 1, 0, 1 }, { 1, 2, 0 }, { 1, 2, 1 }, { 1, 10, 0 }, { 2, 0, 0 }, { 2, 0, 3 } };
    EXPECT_EQ (params::versionHint (releases[0]), 1);
    for (size_t i = 1; i < std::size (releases); ++i)
    {
        EXPECT_TRUE (releases[i - 1] < releases[i]) << params::text (releases[i]);
        EXPECT_FALSE (releases[i] < releases[i - 1]) << params::text (releases[i]);
        EXPECT_GT (params::versionHint (releases[i]), params::versionHint (releases[i - 1])) << params::text (releases[i]);
    }
    EXPECT_EQ (params::text ({ 1, 2, 0 }), "1.2.0");
}

// Two values or more, up to the most a choice can have, in index order with nothing after.
TEST (ParameterTable, ChoicesHaveTheirValuesInOrderAndTheirIndicesAsRange)
{
    auto choices = synthetic::membersOf (synthetic::kChoices);
    for (const auto& p : params::all())
        if (p.family->isChoice())
            choices.push_back (p);
    for (const auto& p : choices)
    {
        SCOPED_TRACE (p.id);
        const auto& family = *p.family;
        const int count = family.choiceCount();
        EXPECT_GE (count, 2);
        EXPECT_LE (count, params::kMaxChoices);
        for (int c = 0; c < params::kMaxChoices; ++c)
            EXPECT_EQ (family.choices[(size_t) c] != nullptr, c < count) << c;
        const auto range = p.range();
        EXPECT_EQ (range.min, 0.0f);
        EXPECT_EQ (range.max, (float) (count - 1));
        EXPECT_EQ (range.interval, 1.0f);
        EXPECT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (family.hasOff());
        EXPECT_GE (p.defaultValue(), 0.0f);
        EXPECT_LE (p.defaultValue(), range.max);
    }
    EXPECT_EQ (synthetic::kThreeWay.choiceCount(), 3);
    EXPECT_EQ (synthetic::kEightWay.choiceCount(), params::kMaxChoices);
    EXPECT_EQ (params::kLink.choiceCount(), 2);
    EXPECT_FALSE (params::kThreshold.isChoice());
    EXPECT_EQ (params::kThreshold.choiceCount(), 0);
}

TEST (ParameterTable, AValueSelectsTheNearestChoice)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { const params::Family& family; float value; int index; } cases[] = {
        { params::kLink, 0.0f, 0 }, { params::kLink, 0.5f, 0 }, { params::kLink, 0.51f, 1 }, { params::kLink, 1.0f, 1 },
        { params::kLink, -3.0f, 0 }, { params::kLink, 9.0f, 1 }, { params::kLink, nan, 0 },
        { synthetic::kThreeWay, 1.0f, 1 }, { synthetic::kThreeWay, 1.4f, 1 }, { synthetic::kThreeWay, 1.6f, 2 },
        { synthetic::kThreeWay, 2.0f, 2 }, { synthetic::kThreeWay, 7.0f, 2 }, { synthetic::kThreeWay, nan, 0 },
        { synthetic::kEightWay, 6.6f, 7 }, { synthetic::kEightWay, 3.0f, 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.family.choiceOf (c.value), c.index) << c.family.id << " " << c.value;
    // A switch reads as it always has.
    for (const float value : { 0.0f, 0.3f, 0.5f, 0.51f, 1.0f })
        EXPECT_EQ (params::kAutoRelease.choiceOf (value) == 1, params::isOn (value)) << value;
}

TEST (ParameterTable, ChoicesSwitchOnAboveHalf)
{
    EXPECT_FALSE (params::isOn (0.0f));
    EXPECT_FALSE (params::isOn (0.5f));
    EXPECT_TRUE (params::isOn (0.51f));
    EXPECT_TRUE (params::isOn (1.0f));
}
} // namespace
