#pragma once

#include "MultibandProcessor.h"
#include "ParameterTable.h"

#include <vector>

// The processor's parameters as a plug-in format of our own hands them to its host: in
// the parameter table's order (the order of CLAP's parameter list; LV2 ports map to it by
// their pinned indices), in plain units.
class HostParameters
{
public:
    explicit HostParameters (MultibandProcessor& processor);

    int size() const noexcept { return (int) parameters.size(); }
    const params::Parameter& info (int index) const noexcept { return params::all()[(size_t) index]; }
    juce::RangedAudioParameter& parameter (int index) const noexcept { return *parameters[(size_t) index]; }

    // The value in plain units on the parameter's step: the processor holds it to within
    // a rounding error (a default of 10 ms may read 9.9999995). Any thread.
    float plain (int index) const noexcept;

    // Sets a value from the host on its audio thread, as JUCE's own wrappers do: clamped
    // to the range (infinities to its ends); NaN is refused. Returns whether the parameter
    // changed. No allocation.
    bool setFromHost (int index, float plainValue) noexcept;

    // The index of the parameter with that ID, or -1.
    int indexOf (const juce::String& id) const noexcept;

    // The table index of the global bypass.
    int bypassIndex() const noexcept { return bypass; }

private:
    std::vector<juce::RangedAudioParameter*> parameters;
    std::vector<std::atomic<float>*> plainValues;
    std::vector<double> stepsPerUnit; // 10 for a step of 0.1: plain values are read on the step
    int bypass = -1;
};
