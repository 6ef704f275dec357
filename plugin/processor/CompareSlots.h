#pragma once

#include "EditHistory.h"
#include "ParameterSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// Two settings to compare, A and B. The active one is the parameters themselves; the other
// is held here and saved with the state, in an element a reader that knows only
// "PARAM" children passes over, so earlier releases still load the active settings.
// Switching and copying are undoable window actions. The saved-state calls may come from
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

    // The held slot as an element for the saved state. Any thread.
    std::unique_ptr<juce::XmlElement> toXml() const;

    // Takes the slots from a loaded state; a state without them (saved before there were
    // two) makes B equal to A, with A active, as in a fresh instance. Call after the
    // parameters are loaded. Any thread.
    void restore (const juce::XmlElement& document);

    // The held (inactive) slot's settings: the active ones until the slots first differ.
    // Any thread.
    ParameterSnapshot held() const;

private:
    struct Contents
    {
        Slot active = Slot::a;
        std::optional<ParameterSnapshot> held; // none: the same as the active slot
    };
    class Change;

    Contents read() const;
    void write (Contents);

    juce::AudioProcessorValueTreeState& apvts;
    EditHistory& history;
    mutable juce::CriticalSection lock;
    Contents contents;

    JUCE_DECLARE_NON_COPYABLE (CompareSlots)
};
