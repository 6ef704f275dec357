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
template <typename Harness>
void expectCorpusPasses (const char* folder, int atLeast)
{
    const auto files = corpus (folder);
    ASSERT_GE (files.size(), atLeast);
    Harness harness;
    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        EXPECT_EQ (harness.check (bytes.getData(), bytes.getSize()), "") << file.getFileName();
    }
}

TEST (SeedCorpus, SavedStatesPassTheFuzzChecks) { expectCorpusPasses<SavedStateHarness> ("saved_state", 10); }

TEST (SeedCorpus, RenderArgumentsPassTheFuzzChecks) { expectCorpusPasses<RenderArgumentsHarness> ("render_arguments", 5); }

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
