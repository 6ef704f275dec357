// The one mapping from the parameter table to the engine's parameters, and the processor's
// reading of its parameters through it.
#include "EngineParameters.h"
#include "MultibandProcessor.h"
#include "ProcessorAccess.h"
#include "SyntheticParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace
{
// Every family the engine reads fills exactly one field, of as many members as it has; of
// the table's families only the threshold link, which is the processor's, has none. (A
// parameter added to the table without its line fails here.)
TEST (EngineParameters, EveryFamilyButTheLinkFillsOneFieldOfItsSize)
{
    std::map<const params::Family*, int> visits;
    EngineParameters p;
    engineparameters::forEachField (p, [&visits] (const params::Family& family, auto& field) {
        ++visits[&family];
        EXPECT_EQ (engineparameters::size (field), family.count()) << family.id;
    });
    for (const auto& parameter : params::all())
        EXPECT_EQ (visits.count (parameter.family), parameter.family == &params::kLink ? 0u : 1u) << parameter.id;
    for (const auto& [family, count] : visits)
        EXPECT_EQ (count, 1) << family->id;
}

TEST (EngineParameters, NewSetsHoldTheDefaults)
{
    const EngineParameters p;
    const float attacks[] = { 30.0f, 20.0f, 10.0f, 5.0f, 2.0f }, releases[] = { 300.0f, 200.0f, 150.0f, 100.0f, 80.0f };
    const float crossovers[] = { 160.0f, 800.0f, 4000.0f, 11000.0f };
    for (int b = 0; b < params::kNumBands; ++b)
    {
        EXPECT_EQ (p.thr[b], 0.0f);
        EXPECT_EQ (p.att[b], attacks[b]);
        EXPECT_EQ (p.rel[b], releases[b]);
        EXPECT_EQ (p.lvl[b], -40.0f);
        EXPECT_FALSE (p.byp[b]);
        EXPECT_FALSE (p.solo[b]);
    }
    for (int c = 0; c < params::kNumCrossovers; ++c)
        EXPECT_EQ (p.xo[c], crossovers[c]);
    EXPECT_EQ (p.ratio, 4.0f);
    EXPECT_FALSE (p.autoRelease);
    EXPECT_EQ (p.dry, 0.0f);
    EXPECT_EQ (p.out, 0.0f);
    EXPECT_EQ (p.lvlAll, 0.0f);
    EXPECT_FALSE (p.bypass);
    EXPECT_FALSE (p.delta);
    EXPECT_EQ (p.bypassGainDb, 0.0f);
}

// A number as it is, a switch on above half, a choice of more values as its value's index.
TEST (EngineParameters, EachKindOfFieldReadsItsOwnWay)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float number = 0.0f;
    for (const float value : { -23.5f, 0.0f, 11000.0f })
    {
        engineparameters::read (params::kThreshold, number, value);
        EXPECT_EQ (number, value);
    }
    bool on = true;
    for (const auto& [value, expected] : std::vector<std::pair<float, bool>> { { 0.0f, false }, { 0.5f, false }, { 0.6f, true }, { 1.0f, true }, { nan, false } })
    {
        engineparameters::read (params::kAutoRelease, on, value);
        EXPECT_EQ (on, expected) << value;
    }
    enum class Way { linked, midSide, unlinked } way = Way::linked;
    for (const auto& [value, expected] : std::vector<std::pair<float, Way>> {
             { 0.0f, Way::linked }, { 1.0f, Way::midSide }, { 2.0f, Way::unlinked }, { 1.6f, Way::unlinked }, { 9.0f, Way::unlinked }, { nan, Way::linked } })
    {
        engineparameters::read (synthetic::kThreeWay, way, value);
        EXPECT_EQ (way, expected) << value;
    }
}

// Every field's members in the mapping's order, each with its parameter's ID.
std::vector<std::pair<std::string, float>> flattened (EngineParameters p)
{
    std::vector<std::pair<std::string, float>> values;
    engineparameters::forEachField (p, [&values] (const params::Family& family, auto& field) {
        for (int i = 0; i < family.count(); ++i)
            values.emplace_back (params::id (family, i), (float) engineparameters::member (field, i));
    });
    return values;
}

// Each field reads its own parameter: with every parameter at a value of its own (each
// number at its own point of its range), the set the processor reads holds each value
// where the table's ID puts it.
TEST (EngineParameters, TheProcessorReadsEachParameterIntoItsField)
{
    MultibandProcessor processor;
    const auto& table = params::all();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto range = table[i].range();
        const float value = table[i].family->isChoice() ? (float) ((i * 7 + 1) % (size_t) table[i].family->choiceCount())
                                                        : range.min + (range.max - range.min) * (float) ((i * 7) % 41 + 1) / 43.0f;
        processoraccess::set (processor, table[i].id.c_str(), value);
    }
    EngineParameters expected;
    engineparameters::forEachField (expected, [&processor] (const params::Family& family, auto& field) {
        for (int i = 0; i < family.count(); ++i)
            engineparameters::read (family, engineparameters::member (field, i), processoraccess::value (processor, params::id (family, i).c_str()));
    });
    EXPECT_EQ (flattened (processor.readParameters()), flattened (expected));
    EXPECT_NE (flattened (expected), flattened (EngineParameters {})) << "the values differ from the defaults";
}
} // namespace
