#pragma once

#include "Look.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MultibandProcessor;

// The plug-in's controls in the window's top strip: the preset menu with saving and
// deleting user presets, the A/B compare switch with its copy buttons, and undo and redo
// with their usual shortcuts. Every change goes through the processor's edit history, so
// each is one undo step and one gesture per parameter it moves. Message thread.
class SettingsStrip : public juce::Component, private juce::Timer
{
public:
    static constexpr int kRefreshMs = 250;
    static constexpr int kMessageMs = 8000;

    explicit SettingsStrip (MultibandProcessor&);
    ~SettingsStrip() override;

    // Load, save and delete presets by name. A failure is shown in the strip and changes
    // nothing; returns whether it worked.
    bool loadFactoryPreset (const juce::String& name);
    bool loadUserPreset (const juce::String& name);
    bool saveUserPreset (const juce::String& name);
    bool deleteUserPreset (const juce::String& name);

    // The menu the preset button opens: the factory presets, then the user's.
    juce::PopupMenu presetMenu();

    // Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo (Cmd on macOS).
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    // The message shown in place of the controls, empty when none is.
    juce::String getMessage() const;
    const juce::String& getPresetName() const noexcept { return presetName; }

    juce::TextButton& getPresetButton() noexcept { return presetButton; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }
    juce::TextButton& getDeleteButton() noexcept { return deleteButton; }
    juce::TextButton& getSlotButton (int slot) noexcept { return slotButtons[slot]; }
    juce::TextButton& getCopyButton (int from) noexcept { return copyButtons[from]; }
    juce::TextButton& getUndoButton() noexcept { return undoButton; }
    juce::TextButton& getRedoButton() noexcept { return redoButton; }

private:
    void timerCallback() override;
    void refresh();
    void showMessage (const juce::String& text);
    void setPresetName (const juce::String& name, bool isUser);
    void askForNameAndSave();
    void confirmAndDelete();
    void setUpButton (juce::TextButton&, const juce::String& text, const juce::String& tooltip);

    MultibandProcessor& processor;
    qf::Look look;
    juce::TextButton presetButton, saveButton, deleteButton;
    juce::TextButton slotButtons[2], copyButtons[2];
    juce::TextButton undoButton, redoButton;
    juce::Label message;
    juce::String presetName;
    bool presetIsUser = false;
    juce::uint32 messageShownAt = 0;
    std::unique_ptr<juce::AlertWindow> dialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsStrip)
};
