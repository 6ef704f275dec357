#pragma once

#include "EditHistory.h"
#include "ParameterSnapshot.h"
#include "PresetOrigin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// Two settings to compare, A and B. The active one is the parameters themselves; the other
// is held here and saved with the state, in an element a reader that knows only
// "PARAM" children passes over, so earlier releases still load the active settings.
// Each slot remembers the preset its settings came from. Switching, copying and loading
// a preset are undoable window actions. The saved-state calls may come from
// any thread, so the held slot sits behind a lock that the audio thread never takes.
class CompareSlots
{
public:
    enum class Slot
    {
        a,
        b
    };

    // The element's tag in the saved state.
    static constexpr const char* kTag = "COMPARE";

    CompareSlots (juce::AudioProcessorValueTreeState& apvts, EditHistory& history);

    Slot active() const;

    // Makes slot the active one: the parameters take its settings and the settings they
    // leave are kept as the other slot. One undo step. Message thread.
    void switchTo (Slot slot);

    // Copies one slot's settings over the other's. One undo step. Message thread.
    void copy (Slot from);

    // Loads a preset's settings into the active slot and names the slot after it; a setting
    // the preset does not name takes its default, and the listening aids stay as they are.
    // One undo step. Message thread.
    void loadPreset (const ParameterSnapshot& settings, const juce::String& name, bool user);

    // Names the active slot after a preset just saved from its settings. Not an undo step:
    // the settings do not change. Message thread.
    void savedAsPreset (const juce::String& name);

    // Forgets a deleted user preset in both slots, whose settings stay. Message thread.
    void forgetUserPreset (const juce::String& name);

    // The preset the active slot came from. Any thread.
    PresetOrigin activeOrigin() const;

    // Whether the active settings differ from their preset's. Message thread.
    bool activeIsModified() const;

    // The held slot as an element for the saved state. Any thread.
    std::unique_ptr<juce::XmlElement> toXml() const;

    // Takes the slots from a loaded state, at the current revision; a state without them
    // (saved before there were two) makes B equal to A, with A active, as in a fresh
    // instance. Call after the parameters are loaded. Any thread.
    void restore (const juce::XmlElement& document);

    // The held (inactive) slot's settings: the active ones until the slots first differ.
    // Any thread.
    ParameterSnapshot held() const;

private:
    struct Contents
    {
        Slot active = Slot::a;
        std::optional<ParameterSnapshot> held; // none: the same as the active slot
        PresetOrigin activeOrigin, heldOrigin;
    };
    class Change;

    Contents read() const;
    void write (Contents);
    PresetOrigin originOf (const juce::String& name, bool user, const ParameterSnapshot& settings) const;

    juce::AudioProcessorValueTreeState& apvts;
    EditHistory& history;
    mutable juce::CriticalSection lock;
    Contents contents;

    JUCE_DECLARE_NON_COPYABLE (CompareSlots)
};
