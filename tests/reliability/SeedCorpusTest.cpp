#include "RenderArgumentsHarness.h"
#include "SavedState.h"
#include "SavedStateHarness.h"

#include <gtest/gtest.h>

namespace
{
juce::Array<juce::File> corpus (const char* folder)
{
    return juce::File (BRAIDWELL_FUZZ_CORPUS).getChildFile (folder).findChildFiles (juce::File::findFiles, false);
}

// Every seed and every past finding goes through the fuzzers' own checks in the ordinary
// build, so what the fuzzers found stays fixed without clang.
TEST (SeedCorpus, SavedStatesPassTheFuzzChecks)
{
    const auto files = corpus ("saved_state");
    ASSERT_GE (files.size(), 10);
    SavedStateHarness harness;
    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        EXPECT_EQ (harness.check (bytes.getData(), bytes.getSize()), "") << file.getFileName();
    }
}

TEST (SeedCorpus, RenderArgumentsPassTheFuzzChecks)
{
    const auto files = corpus ("render_arguments");
    ASSERT_GE (files.size(), 5);
    RenderArgumentsHarness harness;
    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        EXPECT_EQ (harness.check (bytes.getData(), bytes.getSize()), "") << file.getFileName();
    }
}

// The seeds written by the plug-in itself are states a host may hold from any version:
// all of them must still be accepted.
TEST (SeedCorpus, RealStatesAreAccepted)
{
    MultibandProcessor processor;
    int real = 0;
    for (const auto& file : corpus ("saved_state"))
    {
        if (! file.getFileName().startsWith ("state-"))
            continue;
        ++real;
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        EXPECT_TRUE (savedstate::read (processor.apvts, bytes.getData(), (int) bytes.getSize())) << file.getFileName();
    }
    EXPECT_GE (real, 5);
}
} // namespace
