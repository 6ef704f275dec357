#pragma once

#include "Failure.h"
#include "ParameterSetter.h"

#include <optional>
#include <vector>

// Parameter changes at given times, read from CSV rows "seconds,id,value" (the header
// "seconds,id,value" allowed as the first line) and played back as a host's automation:
// each change lands at the start of the block that contains its time, and the processor's
// own smoothing glides to it.
class AutomationTrack
{
public:
    // A list of changes is text of a few lines a second at most.
    static constexpr size_t kMaxFileBytes = 16 << 20;

    // Checks the whole file first: unknown parameters, values out of range, numbers that
    // do not parse, times that go backwards, bytes that are no text and a first line that
    // is neither a row nor the header are refused with the file and line. A missing,
    // unreadable or oversized file is an I/O error, bad content a usage error.
    std::optional<Failure> load (const juce::File& csv, const ParameterSetter& setter);

    // Applies every change not yet applied whose time falls before sample endSample.
    void applyBefore (juce::int64 endSample, double sampleRate, const ParameterSetter& setter);

    // After the render: the rows the audio ended before, named, or nothing.
    std::optional<juce::String> unappliedWarning (double audioSeconds) const;

    size_t size() const { return changes.size(); }

private:
    struct Change
    {
        double seconds = 0.0;
        int line = 0;
        ParameterSetting setting;
    };

    juce::File source;
    std::vector<Change> changes;
    size_t next = 0;
};
