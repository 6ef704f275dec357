#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qf
{
// A knob's value box. A double-click opens it for typing with all of its text selected,
// so what is typed replaces the value; Return or a click elsewhere applies it, Escape
// cancels. (JUCE's box opens on a single click, so a double-click's second click landed
// in the open field and selected only the word under the pointer: "3" typed over "5.7"
// gave 5.3.) The wheel over it does nothing, as over JUCE's own. It has the keyboard only
// while open: a closed box holding it unseen would turn its knob at an arrow key.
class ValueBox : public juce::Label
{
public:
    // Takes the colours, font and justification the slider's look gave its own box.
    explicit ValueBox (const juce::Label& lookOf);

    // The field takes the box's justification (centred under the knob), not JUCE's left.
    juce::TextEditor* createEditorComponent() override;

    void editorShown (juce::TextEditor*) override;
    void editorAboutToBeHidden (juce::TextEditor*) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void focusGained (FocusChangeType) override;
    bool keyPressed (const juce::KeyPress&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
};
} // namespace qf
