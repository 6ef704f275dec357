#include "SavedState.h"

#include "ParameterTable.h"
#include "StateRevision.h"
#include "StrictNumber.h"
#include "XmlLexer.h"

#include <cmath>
#include <cstring>

namespace savedstate
{
namespace
{
constexpr juce::uint32 kMagic = 0x21324356;
constexpr int kHeaderBytes = 8;
// Genuine states are three levels deep at most (the compare slot's parameters), with at
// most seven attributes on an element; the bounds keep far more than that.
constexpr qf::XmlBounds kBounds { 64, 64 };

// A child JUCE would read one way now and another way after the next save: a value that
// is not a finite number ("nan" passes every range clamp; "junk" and "" read as 0), or an
// attribute given twice (the element keeps both, the tree only one). Such a child is
// treated as absent, so its parameter keeps its current value.
bool unreadable (const juce::XmlElement& child)
{
    juce::StringArray names;
    for (int i = 0; i < child.getNumAttributes(); ++i)
    {
        if (names.contains (child.getAttributeName (i)))
            return true;
        names.add (child.getAttributeName (i));
    }
    return child.hasAttribute ("value") && ! parseStrictNumber (child.getStringAttribute ("value"));
}

void dropUnreadableChildren (juce::XmlElement& root)
{
    for (auto* child = root.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        if (unreadable (*child))
            root.removeChildElement (child, true);
        child = next;
    }
}

// What a parameter the tree does not name holds: its default, or for a listening aid its
// current value (a state's settings are what it restores). It is filled in, last and in
// registration order, as JUCE would otherwise reset it to its default whatever it is.
enum class Unnamed
{
    byTheRules,     // of the current revision
    keepTheirValues // a new instance's own parameters
};

juce::ValueTree withUnnamedParameters (juce::ValueTree tree, juce::AudioProcessorValueTreeState& apvts, Unnamed unnamed)
{
    static const juce::Identifier kParam ("PARAM"), kId ("id"), kValue ("value");
    for (auto* parameter : apvts.processor.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || tree.getChildWithProperty (kId, ranged->paramID).isValid())
            continue;
        const bool keeps = unnamed == Unnamed::keepTheirValues || params::isListeningAid (ranged->paramID.toRawUTF8());
        juce::ValueTree child (kParam);
        child.setProperty (kId, ranged->paramID, nullptr);
        child.setProperty (kValue, keeps ? apvts.getRawParameterValue (ranged->paramID)->load() : ranged->convertFrom0to1 (ranged->getDefaultValue()),
                           nullptr);
        tree.appendChild (child, nullptr);
    }
    return tree;
}

// Writes a document, saying that its values mean what the current revision says.
void writeStamped (juce::XmlElement& document, juce::MemoryBlock& destination)
{
    document.setAttribute (staterevision::kAttribute, staterevision::kCurrent);
    juce::AudioProcessor::copyXmlToBinary (document, destination);
}
} // namespace

void initialise (juce::AudioProcessorValueTreeState& apvts)
{
    apvts.replaceState (withUnnamedParameters (juce::ValueTree (kRootType), apvts, Unnamed::keepTheirValues));
}

void write (juce::AudioProcessorValueTreeState& apvts, juce::MemoryBlock& destination, const juce::XmlElement* extra)
{
    const auto state = apvts.copyState();
    if (const auto xml = state.createXml())
    {
        if (extra != nullptr)
            xml->addChildElement (new juce::XmlElement (*extra));
        writeStamped (*xml, destination);
    }
}

void write (const juce::XmlElement& document, juce::MemoryBlock& destination)
{
    juce::XmlElement stamped (document);
    writeStamped (stamped, destination);
}

namespace
{
std::unique_ptr<juce::XmlElement> parseKeepingEveryChild (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < kHeaderBytes + 1)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != kMagic)
        return {};

    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (declaredLength <= 0 || bytes[kHeaderBytes] == 0)
        return {};

    const auto* text = bytes + kHeaderBytes;
    // The parser stops at the zero byte after the text, and so does everything here.
    const auto length = strnlen (text, (size_t) juce::jmin (declaredLength, sizeInBytes - kHeaderBytes));
    if (length > kMaxTextBytes)
        return {};
    // Nothing reaches JUCE's recursive parser that could exhaust the stack or that it reads
    // otherwise than XML does.
    if (! juce::CharPointer_UTF8::isValidString (text, (int) length) || qf::xmlProblem (text, length, kBounds).isNotEmpty())
        return {};

    auto xml = juce::parseXML (juce::String::fromUTF8 (text, (int) length));
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (kRootType))
        return {};
    return xml;
}
} // namespace

std::unique_ptr<juce::XmlElement> parse (const void* data, int sizeInBytes)
{
    auto xml = parseKeepingEveryChild (data, sizeInBytes);
    if (xml != nullptr)
        dropUnreadableChildren (*xml);
    return xml;
}

juce::String findBadValue (const juce::AudioProcessorValueTreeState& apvts, const void* data, int sizeInBytes)
{
    const auto xml = parseKeepingEveryChild (data, sizeInBytes);
    if (xml == nullptr)
        return {};
    for (const auto* child : xml->getChildIterator())
    {
        const auto id = child->getStringAttribute ("id");
        const auto* parameter = apvts.getParameter (id);
        if (parameter == nullptr)
            continue;
        if (! child->hasAttribute ("value"))
            return "parameter '" + id + "' has no value";
        const auto text = child->getStringAttribute ("value");
        const auto value = parseStrictNumber (text);
        if (! value)
            return "parameter '" + id + "' has the value '" + text + "', which is not a finite number";
        const auto& range = parameter->getNormalisableRange();
        if (*value < range.start || *value > range.end)
            return "parameter '" + id + "' has the value " + text + ", outside its range " + juce::String (range.start) + " to "
                   + juce::String (range.end);
    }
    return {};
}

void apply (juce::AudioProcessorValueTreeState& apvts, const juce::XmlElement& document)
{
    jassert (staterevision::of (document) >= staterevision::kCurrent);
    // Only children that name a parameter stay in the tree; anything else (the compare
    // slot) is the caller's to read, and would otherwise be written back twice.
    auto tree = juce::ValueTree::fromXml (document);
    static const juce::Identifier kId ("id");
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (! tree.getChild (i).hasProperty (kId))
            tree.removeChild (i, nullptr);
    apvts.replaceState (withUnnamedParameters (tree, apvts, Unnamed::byTheRules));
}

bool read (juce::AudioProcessorValueTreeState& apvts, const void* data, int sizeInBytes)
{
    const auto xml = parse (data, sizeInBytes);
    if (xml == nullptr)
        return false;
    staterevision::migrate (*xml, apvts);
    apply (apvts, *xml);
    return true;
}
} // namespace savedstate
