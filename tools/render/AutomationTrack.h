#pragma once

#include "Failure.h"
#include "ParameterSetter.h"

#include <optional>
#include <vector>

// Parameter changes at given times, read from CSV rows "seconds,id,value" (a header line
// allowed) and played back as a host's automation: each change lands at the start of the
// block that contains its time, and the processor's own smoothing glides to it.
class AutomationTrack
{
public:
    // Checks the whole file first: unknown parameters, values out of range, numbers that
    // do not parse and times that go backwards are refused with the file and line.
    // A missing or unreadable file is an I/O error, bad content a usage error.
    std::optional<Failure> load (const juce::File& csv, const ParameterSetter& setter);

    // Applies every change not yet applied whose time falls before sample endSample.
    void applyBefore (juce::int64 endSample, double sampleRate, const ParameterSetter& setter);

    size_t size() const { return changes.size(); }

private:
    struct Change
    {
        double seconds = 0.0;
        ParameterSetting setting;
    };

    std::vector<Change> changes;
    size_t next = 0;
};
