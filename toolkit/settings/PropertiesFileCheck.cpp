#include "PropertiesFileCheck.h"

#include "BoundedRead.h"
#include "XmlLexer.h"

namespace qf
{
namespace
{
juce::String textProblem (const char* text, size_t length)
{
    if (! juce::CharPointer_UTF8::isValidString (text, (int) length))
        return "it is not UTF-8 text";
    if (const auto problem = xmlProblem (text, length); problem.isNotEmpty())
        return "it holds " + problem;
    return {};
}
} // namespace

juce::String propertiesFileProblem (const juce::File& file)
{
    if (! file.exists())
        return {};
    juce::MemoryBlock bytes;
    if (const auto read = boundedread::readRegular (file, kMaxPropertiesFileBytes, bytes); read.failed())
        return "it " + read.getErrorMessage();
    if (bytes.isEmpty())
        return {};

    const auto* text = static_cast<const char*> (bytes.getData());
    if (const auto problem = textProblem (text, bytes.getSize()); problem.isNotEmpty())
        return problem;
    const auto document = juce::parseXML (juce::String::fromUTF8 (text, (int) bytes.getSize()));
    if (document == nullptr || ! document->hasTagName ("PROPERTIES"))
        return "it is not a settings file";
    for (const auto* value : document->getChildWithTagNameIterator ("VALUE"))
    {
        // JUCE's getXmlValue parses a value that is XML text each time it is asked for.
        const auto held = value->getStringAttribute ("val").trimStart();
        if (held.startsWithChar ('<'))
            if (const auto problem = textProblem (held.toRawUTF8(), held.getNumBytesAsUTF8()); problem.isNotEmpty())
                return "its value \"" + value->getStringAttribute ("name") + "\" is XML that " + problem.fromFirstOccurrenceOf ("it ", false, false);
    }
    return {};
}
} // namespace qf
