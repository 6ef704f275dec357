#pragma once

#include "ParameterSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <set>

// Undo and redo of what the user does in the window. Only changes made inside a change
// gesture are recorded, which is how the window sets parameters; a host's automation sets
// them without one and is left alone. Gestures that end in the same message callback (a
// drag ending, a button that sets several parameters, the linked thresholds) make one
// step, and quick gestures on the same parameters in a row join it (the notches of one
// turn of the mouse wheel).
// Undo and redo wait while a gesture is open: the drag's end would record the undone
// value again. Message thread.
class EditHistory : private juce::AudioProcessorParameter::Listener,
                    private juce::AsyncUpdater
{
public:
    explicit EditHistory (juce::AudioProcessorValueTreeState& apvts);
    ~EditHistory() override;

    // Moves the parameters to target as one step: one gesture per parameter that changes,
    // with alongside (another part of the step, such as the compare slots) done last and
    // undone first. Parameters target does not name keep their values.
    void applyAsOneStep (const ParameterSnapshot& target, std::unique_ptr<juce::UndoableAction> alongside = {});

    // Records an action that changes no parameter as a step of its own, and performs it.
    void performAsOneStep (std::unique_ptr<juce::UndoableAction> action);

    // A message callback's gestures join the last step when the first to change a value
    // is on a parameter that step changed, less than this after it.
    static constexpr juce::uint32 kJoinMs = 500;

    // False, doing nothing, when there is nothing to undo (redo) or a gesture is open.
    bool undo();
    bool redo();
    bool canUndo() const { return manager.canUndo(); }
    bool canRedo() const { return manager.canRedo(); }

    // Tells listeners (the undo buttons) when a step is added, undone or redone.
    juce::ChangeBroadcaster& changes() { return manager; }

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void handleAsyncUpdate() override;

    juce::AudioProcessorValueTreeState& apvts;
    juce::UndoManager manager;
    std::map<int, float> valueAtGestureStart; // normalised, by parameter index
    bool replaying = false;   // our own gestures are not recorded again
    bool stepIsOpen = false;  // a step was started or joined in this message callback
    // The parameters the last step changed (none after an undo or a whole step); a gesture
    // on one of them before joinableUntil joins it.
    std::set<int> stepParameters;
    juce::uint32 joinableUntil = 0;

    JUCE_DECLARE_NON_COPYABLE (EditHistory)
};
