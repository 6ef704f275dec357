#include "SavedStateHarness.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock stateWith (const juce::String& id, const juce::String& value)
{
    juce::XmlElement root ("QFMultiband");
    auto* child = root.createNewChildElement ("PARAM");
    child->setAttribute ("id", id);
    child->setAttribute ("value", value);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (root, block);
    return block;
}

// JUCE reads "nan" in a saved value as a NaN, which passes its range clamps: a damaged
// project must not leave a parameter NaN (and, for "out" or a level, the output NaN).
TEST (HostileState, NotANumberValuesLeaveEveryParameterInRange)
{
    SavedStateHarness harness;
    for (const char* id : { "out", "thr1", "att2", "lvl3", "xo1", "ratio", "dry", "link", "solo2" })
        for (const char* text : { "nan", "NaN", "-nan" })
        {
            const auto state = stateWith (id, text);
            EXPECT_EQ (harness.check (state.getData(), state.getSize()), "") << id << "=" << text;
        }
}
} // namespace
