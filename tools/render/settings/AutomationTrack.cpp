#include "AutomationTrack.h"

#include "BoundedRead.h"
#include "NativePath.h"
#include "StrictNumber.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
bool isHeader (const juce::StringArray& fields)
{
    return fields.size() == 3 && fields[0].trim().equalsIgnoreCase ("seconds") && fields[1].trim().equalsIgnoreCase ("id")
           && fields[2].trim().equalsIgnoreCase ("value");
}
} // namespace

std::optional<Failure> AutomationTrack::load (const juce::File& csv, const ParameterSetter& setter)
{
    source = csv;
    juce::MemoryBlock bytes;
    if (const auto read = qf::boundedread::read (nativepath::reachable (csv), kMaxFileBytes, bytes); read.failed())
        return Failure::io (csv, read.getErrorMessage() == "no such file" ? juce::String ("no such automation file") : read.getErrorMessage());

    const auto* text = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    for (size_t i = 0; i < size; ++i)
        if (text[i] == 0)
        {
            const auto line = 1 + std::count (text, text + i, '\n');
            return Failure::usage (csv.getFullPathName() + ":" + juce::String ((int) line) + ": holds a NUL byte; not a text file");
        }
    if (! juce::CharPointer_UTF8::isValidString (text, (int) size))
        return Failure::usage (csv.getFullPathName() + ": is not UTF-8 text");
    // Spreadsheets save UTF-8 with a byte-order mark before the first field.
    const size_t bom = size >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0 ? 3 : 0;
    juce::StringArray lines;
    lines.addLines (juce::String::fromUTF8 (text + bom, (int) (size - bom)));

    changes.clear();
    next = 0;
    bool first = true;
    for (int i = 0; i < lines.size(); ++i)
    {
        const auto line = lines[i].trim();
        const auto where = csv.getFullPathName() + ":" + juce::String (i + 1);
        if (line.isEmpty())
            continue;
        const auto fields = juce::StringArray::fromTokens (line, ",", "\"");
        if (std::exchange (first, false) && isHeader (fields))
            continue;
        if (fields.size() != 3)
            return Failure::usage (where + ": expected seconds,id,value, got '" + line + "'");
        const auto seconds = parseStrictNumber (fields[0]);
        if (! seconds || *seconds < 0.0)
            return Failure::usage (where + ": '" + fields[0].trim() + "' is not a time in seconds");
        if (! changes.empty() && *seconds < changes.back().seconds)
            return Failure::usage (where + ": time " + fields[0].trim() + " s goes backwards from "
                                   + juce::String (changes.back().seconds) + " s");

        Change change;
        change.seconds = *seconds;
        change.line = i + 1;
        if (auto failure = setter.parse (fields[1].trim(), fields[2].trim().unquoted(), where, change.setting))
            return failure;
        changes.push_back (change);
    }
    return std::nullopt;
}

void AutomationTrack::applyBefore (juce::int64 endSample, double sampleRate, const ParameterSetter& setter)
{
    while (next < changes.size() && changes[next].seconds * sampleRate < (double) endSample)
        setter.apply (changes[next++].setting);
}

std::optional<juce::String> AutomationTrack::unappliedWarning (double audioSeconds) const
{
    if (next >= changes.size())
        return std::nullopt;
    const auto count = changes.size() - next;
    const auto& firstLeft = changes[next];
    return source.getFullPathName() + ":" + juce::String (firstLeft.line) + ": " + juce::String ((int) count)
           + (count == 1 ? " row" : " rows") + " from " + juce::String (firstLeft.seconds) + " s on, after the audio's end at "
           + juce::String (audioSeconds, 3) + " s, " + (count == 1 ? "was" : "were") + " not applied";
}
