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

// JUCE 7.0.5's XML parser: a processing instruction followed by text inside an element
// sends XmlDocument::readChildElements round the same characters for ever, so a damaged
// project would hang the host as it loads (found by the saved-state fuzzer).
TEST (HostileState, ProcessingInstructionInsideAnElementDoesNotHang)
{
    const juce::String xml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><QFMultiband>a<?x?>b</QFMultiband>");
    juce::MemoryBlock state;
    state.append ("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) xml.getNumBytesAsUTF8());
    state.append (&length, 4);
    state.append (xml.toRawUTF8(), xml.getNumBytesAsUTF8() + 1);

    SavedStateHarness harness;
    EXPECT_EQ (harness.check (state.getData(), state.getSize()), "");
}
} // namespace
