// What CLAP's host is told of a table entry and what it reads back from typed text: a
// switch as it always was, and choices of more values, which the plug-in does not have yet.
#include "ClapParameters.h"
#include "ParameterLayout.h"
#include "SyntheticParameters.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
const params::Parameter& productParameter (const char* id)
{
    for (const auto& p : params::all())
        if (p.id == id)
            return p;
    throw std::runtime_error (std::string ("no parameter ") + id);
}
} // namespace

TEST (ClapParameters, ChoicesAreSteppedOverTheirIndicesWithTheirTexts)
{
    const auto synthetic = synthetic::membersOf (synthetic::kChoices);
    const auto byId = [&synthetic] (const char* id) -> const params::Parameter& {
        for (const auto& p : synthetic)
            if (p.id == id)
                return p;
        return productParameter (id);
    };
    const struct { const char* id; double maximum, defaultValue; const char* module; } cases[] = {
        { "bypass", 1, 0, "" }, { "solo3", 1, 0, "Mid" }, { "link", 1, 1, "" },
        { "way", 2, 1, "" },    { "shape4", 3, 3, "HiMid" }, { "octave", 7, 7, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const auto& p = byId (c.id);
        clap_param_info info {};
        ClapParameters::describe (p, info);
        EXPECT_EQ (info.flags, (clap_param_info_flags) (CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED));
        EXPECT_EQ (info.min_value, 0.0);
        EXPECT_EQ (info.max_value, c.maximum);
        EXPECT_EQ (info.default_value, c.defaultValue);
        EXPECT_STREQ (info.module, c.module);

        // Each value by its text in any letter case, or by its index; nothing else.
        const auto made = parameterlayout::make (p);
        const int count = p.family->choiceCount();
        for (int v = 0; v < count; ++v)
        {
            const std::string text = p.family->choices[(size_t) v];
            EXPECT_EQ (ClapParameters::value (p, text.c_str()), (double) v) << text;
            EXPECT_EQ (ClapParameters::value (p, juce::String (text).toUpperCase().toRawUTF8()), (double) v) << text;
            EXPECT_EQ (ClapParameters::value (p, (" " + std::to_string (v) + " ").c_str()), (double) v);
            EXPECT_EQ (ClapParameters::text (*made, v), text);
        }
        EXPECT_EQ (ClapParameters::text (*made, count + 5), p.family->choices[(size_t) count - 1]) << "clamped";
        const auto pastTheLast = std::to_string (count);
        for (const auto* refused : { pastTheLast.c_str(), "-1", "0.5", "Maybe", "", "nan" })
            EXPECT_FALSE (ClapParameters::value (p, refused).has_value()) << "'" << refused << "'";
        EXPECT_FALSE (ClapParameters::value (p, nullptr).has_value());
    }
}

// A number is not stepped and reads with or without its unit, as before.
TEST (ClapParameters, NumbersAreNotStepped)
{
    const auto& thr2 = productParameter ("thr2");
    clap_param_info info {};
    ClapParameters::describe (thr2, info);
    EXPECT_EQ (info.flags, (clap_param_info_flags) CLAP_PARAM_IS_AUTOMATABLE);
    EXPECT_STREQ (info.module, "LoMid");
    EXPECT_EQ (info.min_value, -60.0);
    EXPECT_EQ (ClapParameters::value (thr2, "-24 dB"), -24.0);
    EXPECT_EQ (ClapParameters::value (thr2, "-99"), -60.0);
}
