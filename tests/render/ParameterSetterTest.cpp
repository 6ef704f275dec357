#include "ParameterSetter.h"

#include "MultibandProcessor.h"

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
