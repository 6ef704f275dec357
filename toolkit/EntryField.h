#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qf
{
// A field for typing one value over a view, open until Return, Escape or a click
// elsewhere. It is modal while open: inside a host's window, the window manager takes the
// keyboard at every click and the host hands it back, after which JUCE may think some
// other component has the focus; keys then still reach the modal field. A click elsewhere
// applies it (as Return does) and is not passed on.
class EntryField : public juce::TextEditor
{
public:
    std::function<void()> onApply, onCancel;

    // Shows the field with its text all selected, so what is typed replaces it.
    void open();

    bool keyPressed (const juce::KeyPress&) override;
    void inputAttemptWhenModal() override;
};
} // namespace qf
