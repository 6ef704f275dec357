/*
 * Parses a CSV into a list of changes in time order, then hands each one out once as the render
 * advances. Because load() refuses times that go backwards, applyBefore() can stop at the first
 * change that is not yet due.
 */
#include "AutomationTrack.h"

#include "StrictNumber.h"

std::optional<Failure> AutomationTrack::load (const juce::File& csv, const ParameterSetter& setter)
{
    if (! csv.existsAsFile())
        return Failure::io (csv, "no such automation file");
    juce::StringArray lines;
    csv.readLines (lines);

    changes.clear();
    next = 0;
    for (int i = 0; i < lines.size(); ++i)
    {
        const auto line = lines[i].trim();
        const auto where = csv.getFullPathName() + ":" + juce::String (i + 1);
        if (line.isEmpty())
            continue;
        const auto fields = juce::StringArray::fromTokens (line, ",", "\"");
        const auto seconds = parseStrictNumber (fields[0]);
        if (i == 0 && ! seconds)
            continue; // the header
        if (fields.size() != 3)
            return Failure::usage (where + ": expected seconds,id,value, got '" + line + "'");
        if (! seconds || *seconds < 0.0)
            return Failure::usage (where + ": '" + fields[0].trim() + "' is not a time in seconds");
        // Equal times pass and keep their file order, so the later row is applied last.
        if (! changes.empty() && *seconds < changes.back().seconds)
            return Failure::usage (where + ": time " + fields[0].trim() + " s goes backwards from "
                                   + juce::String (changes.back().seconds) + " s");

        Change change;
        change.seconds = *seconds;
        if (auto failure = setter.parse (fields[1].trim(), fields[2].trim().unquoted(), where, change.setting))
            return failure;
        changes.push_back (change);
    }
    return std::nullopt;
}

void AutomationTrack::applyBefore (juce::int64 endSample, double sampleRate, const ParameterSetter& setter)
{
    // With blocks of 512 at 48000 Hz, a change at 0.01 s is sample 480 and precedes the first
    // block; one at sample 512 waits for the second.
    while (next < changes.size() && changes[next].seconds * sampleRate < (double) endSample)
        setter.apply (changes[next++].setting);
}
