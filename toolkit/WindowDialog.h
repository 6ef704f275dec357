#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace qf
{
// A dialog drawn inside the plug-in's own window rather than as a desktop window of its
// own: centred on the window, so never off the screen the window is on, in the window's
// palette, and able to take the keyboard with or without a window manager. A title, a
// message, an optional text field and a row of buttons; Return presses the first button
// and Escape closes it with 0. Modal while shown.
class WindowDialog : public juce::Component
{
public:
    WindowDialog (juce::String title, juce::String message);

    // A one-line text field under the message, holding text, all selected.
    void addTextField (const juce::String& text);
    // Buttons from right to left in the order added; the first is pressed by Return.
    void addButton (const juce::String& text, int result);

    juce::String getText() const;
    juce::TextEditor* getTextField() noexcept { return field.get(); }
    // The button that closes the dialog with result, if there is one.
    juce::TextButton* getButton (int result) noexcept;
    const juce::String& getMessage() const noexcept { return message; }

    // Shows dialog centred in the window partOfWindow belongs to, with the keyboard focus
    // on its text field if it has one. onClose gets the result while the dialog still
    // exists; then it is deleted. Whoever closes the window deletes a dialog still open
    // (onClose is then not called). Returns the dialog.
    static WindowDialog& show (std::unique_ptr<WindowDialog> dialog, juce::Component& partOfWindow,
                               std::function<void (WindowDialog&, int)> onClose);

    // A question with a confirming button and Cancel; onAnswer(true) for the former.
    static WindowDialog& ask (juce::Component& partOfWindow, const juce::String& title, const juce::String& question,
                              const juce::String& confirm, std::function<void (bool)> onAnswer);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;

private:
    static constexpr int kWidth = 340, kPad = 14, kTitleHeight = 20, kFieldHeight = 24, kButtonHeight = 24, kButtonWidth = 80;

    int messageHeight() const;
    void close (int result);

    juce::String title, message;
    std::unique_ptr<juce::TextEditor> field;
    std::vector<std::pair<std::unique_ptr<juce::TextButton>, int>> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowDialog)
};
} // namespace qf
