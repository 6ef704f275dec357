#pragma once

#include "ParameterSnapshot.h"

#include <optional>

// The preset a compare slot's settings came from: the one last loaded into it or saved
// from it. It travels with the slot through A/B, copies, undo and the saved state.
struct PresetOrigin
{
    juce::String name; // empty: the settings come from no preset
    bool user = false;
    // The preset's settings as the parameters hold them; none when they are not known
    // (a state saved after the settings had already been changed).
    std::optional<ParameterSnapshot> settings;

    bool isNamed() const noexcept { return name.isNotEmpty(); }

    // Whether now differs from the preset: a named origin whose settings are unknown
    // counts as changed. Message thread.
    bool isModifiedBy (const ParameterSnapshot& now, const juce::AudioProcessorValueTreeState&) const;
};
