#include "MultibandProcessor.h"
#include "ProcessorAccess.h"
#include "ThresholdGestures.h"

#include <gtest/gtest.h>

namespace
{
using processoraccess::load;
using processoraccess::set;
using processoraccess::stateOf;
using processoraccess::value;

std::vector<float> allValues (MultibandProcessor& p)
{
    std::vector<float> values;
    for (const auto& parameter : params::all())
        values.push_back (p.apvts.getRawParameterValue (parameter.id)->load());
    return values;
}


TEST (SavedState, ByteLayout)
{
    MultibandProcessor p;
    juce::MemoryBlock block;
    p.getStateInformation (block);
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "QFMultiband");
    // The revision of what its values mean, which the previous release's reader passes over.
    ASSERT_EQ (xml->getNumAttributes(), 1);
    EXPECT_EQ (xml->getStringAttribute ("revision"), "2");
    // Every parameter, then the held compare slot, which readers of "PARAM" children pass over.
    ASSERT_EQ (xml->getNumChildElements(), params::kNumParameters + 1);
    int i = 0;
    for (auto* child : xml->getChildIterator())
    {
        if (i == params::kNumParameters)
        {
            EXPECT_EQ (child->getTagName(), "COMPARE");
            EXPECT_FALSE (child->hasAttribute ("id"));
            break;
        }
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_EQ (child->getNumAttributes(), 2);
        EXPECT_EQ (child->getStringAttribute ("id"), juce::String (params::all()[(size_t) i++].id));
    }
    EXPECT_EQ (xml->getChildByAttribute ("id", "xo3")->getStringAttribute ("value"), "4000.0");
}

TEST (SavedState, RoundTripIntoASecondInstance)
{
    MultibandProcessor a, b;
    set (a, "thr3", -23.4f);
    set (a, "att1", 55.5f);
    set (a, "xo2", 612.0f);
    set (a, "lvl5", 7.1f);
    set (a, "solo2", 1.0f);
    set (a, "link", 0.0f);
    set (a, "bypass", 1.0f);
    set (a, "lvlall", -3.3f);
    juce::MemoryBlock block;
    a.getStateInformation (block);
    load (b, block);
    // Exact equality over all parameters: the trip through text must not change a value even
    // slightly, nor touch those left at their defaults.
    EXPECT_EQ (allValues (a), allValues (b));
    EXPECT_FLOAT_EQ (value (b, "thr3"), -23.4f);
}

TEST (SavedState, RootTagInAnyLetterCaseIsAccepted)
{
    MultibandProcessor p;
    load (p, stateOf ("<qfmultiband><PARAM id=\"thr1\" value=\"-12\"/></qfmultiband>"));
    EXPECT_FLOAT_EQ (value (p, "thr1"), -12.0f);
}

TEST (SavedState, MissingChildrenKeepValuesAndMissingValueMeansDefault)
{
    MultibandProcessor p;
    set (p, "thr2", -30.0f);
    set (p, "thr4", -40.0f);
    set (p, "ratio", 8.0f);
    // Four cases in one document: thr2 has a value and takes it, thr4 is absent and keeps -40,
    // ratio has a child without a value and falls from 8 to its default of 4, and the unknown id
    // is passed over.
    load (p, stateOf ("<QFMultiband><PARAM id=\"thr2\" value=\"-6\"/><PARAM id=\"ratio\"/><PARAM id=\"nope\" value=\"3\"/></QFMultiband>"));
    EXPECT_FLOAT_EQ (value (p, "thr2"), -6.0f);
    EXPECT_FLOAT_EQ (value (p, "thr4"), -40.0f);
    EXPECT_FLOAT_EQ (value (p, "ratio"), 4.0f);

    // A parameter missing from the loaded document gets a child again, last.
    juce::MemoryBlock block;
    p.getStateInformation (block);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByAttribute ("id", "thr4")->getDoubleAttribute ("value"), -40.0);
    // The children that were loaded keep their place in front, so the document's order survives a
    // load.
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("id"), "thr2");
}

juce::MemoryBlock raw (const std::string& bytes) { return juce::MemoryBlock (bytes.data(), bytes.size()); }

// Builds a state by hand. length is written as given, not measured from text, so a case can claim
// more or less than is there; the closing zero is added after the text and not counted.
juce::MemoryBlock withHeader (juce::uint32 magic, juce::int32 length, const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) magic);
    out.writeInt (length);
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

TEST (SavedState, BadDataChangesNothing)
{
    const std::string good = "<QFMultiband><PARAM id=\"thr1\" value=\"-50\"/></QFMultiband>";
    // 200,000 opening tags and no closing one: a parser that calls itself for each level could run
    // out of stack.
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<QFMultiband>";
    std::string hugeGarbage (4 << 20, '\x7f');

    // The cases fail at different stages: too short, wrong magic number, unusable length, text
    // that does not parse, or a root of another name. The truncated one stops after 25 bytes, in
    // the middle of the first id.
    const struct { const char* name; juce::MemoryBlock data; } cases[] = {
        { "empty", raw ("") },
        { "eight bytes", raw (std::string ("\x56\x43\x32\x21\x05\x00\x00\x00", 8)) },
        { "wrong magic", withHeader (0x21324357, (juce::int32) good.size(), good) },
        { "zero length", withHeader (0x21324356, 0, good) },
        { "negative length", withHeader (0x21324356, -5, good) },
        { "empty text", withHeader (0x21324356, 10, "") },
        { "not xml", withHeader (0x21324356, 20, "this is not xml at all") },
        { "foreign root", withHeader (0x21324356, 60, "<Other><PARAM id=\"thr1\" value=\"-50\"/></Other>") },
        { "hostile nesting", withHeader (0x21324356, (juce::int32) deep.size(), deep) },
        { "garbage", raw (hugeGarbage) },
        { "truncated xml", withHeader (0x21324356, 25, good.substr (0, 25)) },
    };
    for (const auto& c : cases)
    {
        MultibandProcessor p;
        // -7 is not the -50 that the documents carry, so a load that was only partly refused would
        // show.
        set (p, "thr1", -7.0f);
        const auto before = allValues (p);
        load (p, c.data);
        EXPECT_EQ (allValues (p), before) << c.name;
    }
}

TEST (SavedState, LengthLargerThanTheDataIsCut)
{
    MultibandProcessor p;
    const std::string good = "<QFMultiband><PARAM id=\"thr1\" value=\"-50\"/></QFMultiband>";
    load (p, withHeader (0x21324356, 1 << 30, good));
    EXPECT_FLOAT_EQ (value (p, "thr1"), -50.0f);
}

// A state loaded between two of the window's linked moves: the second moves the others
// from where the state put them.
TEST (SavedState, LoadingBetweenLinkedMovesKeepsTheLoadedThresholds)
{
    MultibandProcessor p;
    ThresholdGestures window (p.apvts);
    window.setOnce (0, -5.0f);
    EXPECT_FLOAT_EQ (value (p, "thr3"), -5.0f);

    load (p, stateOf ("<QFMultiband><PARAM id=\"thr2\" value=\"-30\"/></QFMultiband>"));
    EXPECT_FLOAT_EQ (value (p, "thr2"), -30.0f);
    EXPECT_FLOAT_EQ (value (p, "thr1"), -5.0f);
    EXPECT_FLOAT_EQ (value (p, "thr3"), -5.0f);

    window.setOnce (0, -7.0f);
    EXPECT_FLOAT_EQ (value (p, "thr2"), -32.0f);
    EXPECT_FLOAT_EQ (value (p, "thr3"), -7.0f);
}
} // namespace
