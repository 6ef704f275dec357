#include "ParameterSetter.h"

#include "MultibandProcessor.h"
#include "SyntheticParameters.h"
#include "SyntheticProcessor.h"

#include <gtest/gtest.h>

namespace
{
struct ValidCase
{
    const char* assignment;
    const char* id;
    float value; // in the parameter's own units; a choice's index
};

struct InvalidCase
{
    const char* assignment;
    std::vector<const char*> messageParts;
};

class ValidAssignment : public ::testing::TestWithParam<ValidCase>
{
};

class InvalidAssignment : public ::testing::TestWithParam<InvalidCase>
{
};
} // namespace

TEST_P (ValidAssignment, ParsesAndReachesTheParameter)
{
    const auto param = GetParam();
    MultibandProcessor processor;
    ParameterSetter setter (processor.apvts);

    ParameterSetting setting;
    const auto failure = setter.parse (param.assignment, setting);
    ASSERT_FALSE (failure.has_value()) << failure->message;
    EXPECT_EQ (setting.id, param.id);
    EXPECT_FLOAT_EQ (setting.value, param.value);

    setter.apply (setting);
    EXPECT_NEAR (processor.apvts.getRawParameterValue (param.id)->load(), param.value, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (
    NumbersAndChoiceTexts, ValidAssignment,
    ::testing::Values (ValidCase { "thr1=-20", "thr1", -20.0f }, ValidCase { "thr5=-60", "thr5", -60.0f },
                       ValidCase { "att3=0.1", "att3", 0.1f }, ValidCase { "rel2=2000", "rel2", 2000.0f },
                       ValidCase { "xo4=16000", "xo4", 16000.0f }, ValidCase { " ratio = 2.5 ", "ratio", 2.5f },
                       ValidCase { "lvl4=-3.5", "lvl4", -3.5f }, ValidCase { "lvlall=-24", "lvlall", -24.0f },
                       ValidCase { "link=Free", "link", 0.0f }, ValidCase { "link=linked", "link", 1.0f },
                       ValidCase { "byp2=Bypass", "byp2", 1.0f }, ValidCase { "bypass=Active", "bypass", 0.0f },
                       ValidCase { "solo5=Solo", "solo5", 1.0f }, ValidCase { "auto=On", "auto", 1.0f },
                       ValidCase { "auto=OFF", "auto", 0.0f }, ValidCase { "byp3=1", "byp3", 1.0f }));

TEST_P (InvalidAssignment, IsAUsageErrorThatExplainsItself)
{
    const auto param = GetParam();
    MultibandProcessor processor;
    ParameterSetter setter (processor.apvts);

    ParameterSetting setting;
    const auto failure = setter.parse (param.assignment, setting);
    ASSERT_TRUE (failure.has_value());
    EXPECT_EQ (failure->code, ExitCode::usage);
    EXPECT_FALSE (failure->message.containsChar ('\n'));
    for (const auto* part : param.messageParts)
        EXPECT_TRUE (failure->message.contains (part)) << failure->message << "\n  lacks: " << part;
}

INSTANTIATE_TEST_SUITE_P (
    UnknownOutOfRangeAndMalformed, InvalidAssignment,
    ::testing::Values (InvalidCase { "thr9=-20", { "unknown parameter 'thr9'", "valid IDs: bypass, thr1, att1", "xo4", "lvlall" } },
                       InvalidCase { "Thr1=-20", { "unknown parameter 'Thr1'" } },
                       InvalidCase { "thr1=5", { "out of range", "-60 to 0 dB" } },
                       InvalidCase { "xo1=20", { "out of range", "40 to 300 Hz" } },
                       InvalidCase { "ratio=10.5", { "out of range", "1.5 to 10" } },
                       InvalidCase { "att1=0", { "out of range", "0.1 to 200 ms" } },
                       InvalidCase { "thr1", { "expected ID=VALUE" } },
                       InvalidCase { "=5", { "expected ID=VALUE" } },
                       InvalidCase { "thr1=", { "expected ID=VALUE" } },
                       InvalidCase { "thr1=abc", { "'abc' is not a number", "-60 to 0 dB" } },
                       InvalidCase { "thr1=-20dB", { "not a number" } },
                       InvalidCase { "thr1=nan", { "not a number" } },
                       InvalidCase { "link=Maybe", { "Free, Linked" } },
                       InvalidCase { "solo1=On", { "Off, Solo" } },
                       InvalidCase { "auto=2", { "Off, On", "0 to 1" } },
                       InvalidCase { "byp1=0.5", { "Active, Bypass" } }));

// A choice of more than two values, as a later release may have: by any value's text in
// any letter case, or its index; anything else says what it takes.
TEST (ParameterSetter, ChoicesOfMoreThanTwoValuesByTextOrIndex)
{
    SyntheticProcessor processor (synthetic::membersOf (synthetic::kChoices));
    ParameterSetter setter (processor.state);
    const ValidCase valid[] = {
        { "way=Mid/Side", "way", 1.0f }, { "way=unlinked", "way", 2.0f }, { "way=0", "way", 0.0f }, { "way=2", "way", 2.0f },
        { "shape3=Wall", "shape3", 3.0f }, { "octave=Eight", "octave", 7.0f }, { "octave=7", "octave", 7.0f },
        { "octave=seven", "octave", 6.0f },
    };
    for (const auto& c : valid)
    {
        ParameterSetting setting;
        const auto failure = setter.parse (c.assignment, setting);
        ASSERT_FALSE (failure.has_value()) << c.assignment << ": " << failure->message;
        EXPECT_EQ (setting.id, c.id);
        EXPECT_EQ (setting.value, c.value) << c.assignment;
        setter.apply (setting);
        EXPECT_EQ (processor.state.getRawParameterValue (c.id)->load(), c.value) << c.assignment;
    }
    const InvalidCase invalid[] = {
        { "way=3", { "way takes one of Linked, Mid/Side, Unlinked or an index from 0 to 2" } },
        { "way=1.5", { "Linked, Mid/Side, Unlinked" } },
        { "way=Stereo", { "Linked, Mid/Side, Unlinked" } },
        { "octave=8", { "One, Two, Three, Four, Five, Six, Seven, Eight", "0 to 7" } },
    };
    for (const auto& c : invalid)
    {
        ParameterSetting setting;
        const auto failure = setter.parse (c.assignment, setting);
        ASSERT_TRUE (failure.has_value()) << c.assignment;
        EXPECT_EQ (failure->code, ExitCode::usage);
        for (const auto* part : c.messageParts)
            EXPECT_TRUE (failure->message.contains (part)) << failure->message << "\n  lacks: " << part;
    }
}
