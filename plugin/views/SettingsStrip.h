#pragma once

#include "Look.h"
#include "WindowDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MultibandProcessor;

// The plug-in's controls in the window's top strip: the preset menu with previous and
// next, saving and deleting user presets, the A/B compare switch with its copy buttons,
// and undo and redo with their usual shortcuts. Every change goes through the
// processor's edit history, so each is one undo step and one gesture per parameter it
// moves. The preset shown is the active slot's, marked when its settings have changed;
// it follows A/B, undo and the saved state. Dialogs open inside the window.
// Message thread.
class SettingsStrip : public juce::Component, private juce::Timer
{
public:
    static constexpr int kRefreshMs = 250;
    static constexpr int kMessageMs = 8000;

    explicit SettingsStrip (MultibandProcessor&);
    ~SettingsStrip() override;

    // Load, save and delete presets by name. A failure is shown in the strip (and whole in
    // a dialog when the strip has no room for all of it) and changes nothing; returns
    // whether it worked. Saving replaces a preset of the same name: the
    // window's Save button asks first.
    bool loadFactoryPreset (const juce::String& name);
    bool loadUserPreset (const juce::String& name);
    bool saveUserPreset (const juce::String& name);
    bool deleteUserPreset (const juce::String& name);

    // Loads the preset before or after the shown one in the menu's order (factory, then
    // user), wrapping around; from no preset, the first or the last.
    void stepPreset (int direction);

    // The menu the preset button opens: the factory presets, then the user's.
    juce::PopupMenu presetMenu();

    // What the preset button says: the active slot's preset, " *" when changed since.
    juce::String presetLabel() const;

    // Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo (Cmd on macOS).
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    // The message shown in place of the controls, empty when none is.
    juce::String getMessage() const;
    juce::String getPresetName() const;

    // The dialog open in the window, if any (Save's name, a confirmation).
    qf::WindowDialog* getOpenDialog() const;

    juce::TextButton& getPresetButton() noexcept { return presetButton; }
    juce::TextButton& getPreviousButton() noexcept { return previousButton; }
    juce::TextButton& getNextButton() noexcept { return nextButton; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }
    juce::TextButton& getDeleteButton() noexcept { return deleteButton; }
    juce::TextButton& getSlotButton (int slot) noexcept { return slotButtons[slot]; }
    juce::TextButton& getCopyButton (int from) noexcept { return copyButtons[from]; }
    juce::TextButton& getUndoButton() noexcept { return undoButton; }
    juce::TextButton& getRedoButton() noexcept { return redoButton; }

private:
    void timerCallback() override;
    void paintOverChildren (juce::Graphics&) override;
    void refresh();
    // Where a message is read whole: in a dialog when the strip cuts it short, or in the
    // dialog about it that follows.
    enum class Whole
    {
        asNeeded,
        inDialogToFollow
    };
    // Shows "what: why" in place of the controls beside the buttons.
    void showMessage (const juce::String& what, const juce::String& why, Whole = Whole::asNeeded);
    // Asks for a name, with text pre-filled and problem shown above it; a refused name
    // asks again with the same text.
    void askForNameAndSave (const juce::String& text, const juce::String& problem = {});
    void confirmAndDelete (const juce::String& name);
    void offerToDeleteDamaged (const juce::String& name, const juce::String& reason);
    void showPresetMenu();
    void setUpButton (juce::TextButton&, const juce::String& text, const juce::String& tooltip);

    MultibandProcessor& processor;
    qf::Look look;
    juce::TextButton previousButton, presetButton, nextButton, saveButton, deleteButton;
    juce::TextButton slotButtons[2], copyButtons[2];
    juce::TextButton undoButton, redoButton;
    juce::Label message;
    juce::uint32 messageShownAt = 0;
    juce::Component::SafePointer<qf::WindowDialog> dialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsStrip)
};
