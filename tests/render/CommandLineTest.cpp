#include "CommandLine.h"

#include <gtest/gtest.h>

namespace
{
struct RejectedCase
{
    std::vector<const char*> arguments;
    const char* messagePart;
};

class RejectedCommandLine : public ::testing::TestWithParam<RejectedCase>
{
};

juce::StringArray toArray (const std::vector<const char*>& arguments)
{
    juce::StringArray array;
    for (const auto* argument : arguments)
        array.add (argument);
    return array;
}
} // namespace

TEST (CommandLine, RenderCollectsEveryOptionInOrder)
{
    const auto parsed = CommandLine::parse ({ "render", "in.flac", "out.wav", "--set", "thr1=-20", "--block", "64",
                                              "--set", "link=Free", "--state", "a.state", "--save-state", "b.state",
                                              "--meters", "m.csv", "--bits", "24" });
    ASSERT_FALSE (parsed.failure.has_value()) << parsed.failure->message;
    const auto& options = parsed.options;
    EXPECT_EQ (options.command, Command::render);
    EXPECT_EQ (options.input, "in.flac");
    EXPECT_EQ (options.output, "out.wav");
    EXPECT_EQ (options.assignments, juce::StringArray ({ "thr1=-20", "link=Free" }));
    EXPECT_EQ (options.stateIn, "a.state");
    EXPECT_EQ (options.stateOut, "b.state");
    EXPECT_EQ (options.meters, "m.csv");
    EXPECT_EQ (options.blockSize, 64);
    EXPECT_EQ (options.bits, 24);
}

TEST (CommandLine, BatchTakesEveryFileAsAnInput)
{
    const auto parsed = CommandLine::parse ({ "render", "--out-dir", "done", "a.wav", "--jobs", "3", "b.flac", "--overwrite",
                                              "--format", "flac", "--no-dither", "--automate", "m.csv" });
    ASSERT_FALSE (parsed.failure.has_value()) << parsed.failure->message;
    const auto& options = parsed.options;
    EXPECT_TRUE (options.isBatch());
    EXPECT_EQ (options.inputs, juce::StringArray ({ "a.wav", "b.flac" }));
    EXPECT_EQ (options.jobs, 3);
    EXPECT_TRUE (options.overwrite);
    EXPECT_EQ (options.format, "flac");
    EXPECT_FALSE (options.dither);
    EXPECT_EQ (options.automation, "m.csv");
}

TEST (CommandLine, DefaultsAreFloatOutputInBlocksOf512)
{
    const auto render = CommandLine::parse ({ "render", "in.wav", "out.wav" });
    ASSERT_FALSE (render.failure.has_value());
    EXPECT_EQ (render.options.blockSize, 512);
    EXPECT_EQ (render.options.bits, 32);

    const auto demo = CommandLine::parse ({ "demo" });
    ASSERT_FALSE (demo.failure.has_value());
    EXPECT_EQ (demo.options.command, Command::demo);
    EXPECT_EQ (demo.options.output, "braidwell-demo.wav");

    EXPECT_EQ (CommandLine::parse ({}).options.command, Command::none);
    EXPECT_EQ (CommandLine::parse ({ "--help" }).options.command, Command::help);
}

TEST_P (RejectedCommandLine, IsAUsageError)
{
    const auto parsed = CommandLine::parse (toArray (GetParam().arguments));
    ASSERT_TRUE (parsed.failure.has_value());
    EXPECT_EQ (parsed.failure->code, ExitCode::usage);
    EXPECT_TRUE (parsed.failure->message.contains (GetParam().messagePart)) << parsed.failure->message;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, RejectedCommandLine,
    ::testing::Values (RejectedCase { { "mix" }, "unknown command 'mix'" },
                       RejectedCase { { "render", "in.wav" }, "input and an output" },
                       RejectedCase { { "render", "a.wav", "b.wav", "c.wav" }, "input and an output" },
                       RejectedCase { { "render", "in.wav", "out.wav", "--gain", "3" }, "unknown option '--gain'" },
                       RejectedCase { { "render", "in.wav", "out.wav", "--set" }, "--set needs a value" },
                       RejectedCase { { "render", "in.wav", "" }, "an empty file name" },
                       RejectedCase { { "render", "in.wav", "out.wav", "--meters", "" }, "--meters needs a value" },
                       RejectedCase { { "render", "in.wav", "out.wav", "--block", "0" }, "1 to 65536" },
                       RejectedCase { { "render", "in.wav", "out.wav", "--block", "12x" }, "1 to 65536" },
                       RejectedCase { { "render", "in.wav", "out.wav", "--bits", "32" }, "16 or 24" },
                       RejectedCase { { "render", "in.wav", "out.wav", "--format", "mp3" }, "wav or flac" },
                       RejectedCase { { "render", "in.wav", "out.wav", "--jobs", "4" }, "only applies with --out-dir" },
                       RejectedCase { { "render", "in.wav", "out.wav", "--overwrite" }, "only applies with --out-dir" },
                       RejectedCase { { "render", "--out-dir", "d", "--jobs", "0", "a.wav" }, "1 to 256" },
                       RejectedCase { { "render", "--out-dir", "d" }, "at least one input" },
                       RejectedCase { { "render", "in.wav", "out.wav", "--no-loudness", "--report", "r.json" }, "--no-loudness" },
                       RejectedCase { { "render", "--out-dir", "d", "--meters", "m.csv", "a.wav" }, "--meters names one file" },
                       RejectedCase { { "params", "extra" }, "no arguments" },
                       RejectedCase { { "render", "in.wav", "out.wav", "--report", "a.json", "--report", "b.json" }, "--report is given twice" },
                       RejectedCase { { "render", "in.wav", "out.wav", "--block", "64", "--block", "128" }, "--block is given twice" },
                       RejectedCase { { "render", "in.wav", "out.mp3" }, "WAV or FLAC" },
                       RejectedCase { { "render", "in.wav", "x.wav/" }, "not a folder" },
                       RejectedCase { { "demo", "a.wav", "b.wav" }, "at most one" },
                       RejectedCase { { "demo", "" }, "an empty file name" }));
