#include "ValueBox.h"

namespace qf
{
ValueBox::ValueBox (const juce::Label& lookOf)
{
    setJustificationType (lookOf.getJustificationType());
    setFont (lookOf.getFont());
    setKeyboardType (juce::TextInputTarget::decimalKeyboard);
    for (const int id : std::initializer_list<int> { juce::Label::textColourId, juce::Label::backgroundColourId,
                                                     juce::Label::outlineColourId, juce::TextEditor::textColourId,
                                                     juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                                                     juce::TextEditor::highlightColourId })
        if (lookOf.isColourSpecified (id))
            setColour (id, lookOf.findColour (id));
    setMouseClickGrabsKeyboardFocus (false);
}

juce::TextEditor* ValueBox::createEditorComponent()
{
    auto* field = juce::Label::createEditorComponent();
    field->setJustification (getJustificationType());
    // JUCE's indents leave "30.0 ms" touching the border of a knob's narrow box.
    field->setIndents (1, field->getTopIndent());
    return field;
}

// Open, the box is modal, and JUCE gives the keyboard back to it when the window gets it back
// from the window manager; closed, the keyboard goes back to the window.
void ValueBox::editorShown (juce::TextEditor*) { setWantsKeyboardFocus (true); }
void ValueBox::editorAboutToBeHidden (juce::TextEditor*) { setWantsKeyboardFocus (false); }

void ValueBox::mouseUp (const juce::MouseEvent&) {}

void ValueBox::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The slider marks its box editable for a single click, which this box leaves alone.
    if (isEditable() && isEnabled() && ! e.mods.isPopupMenu())
        showEditor();
}

// An embedding host's window manager takes the keyboard at every click and the host hands
// it back: JUCE then gives the focus to the box, the modal one, or sends it the keys the
// host forwards. Both belong to the open field.
void ValueBox::focusGained (FocusChangeType cause)
{
    if (auto* field = getCurrentTextEditor())
        field->grabKeyboardFocus();
    else
        juce::Label::focusGained (cause);
}

bool ValueBox::keyPressed (const juce::KeyPress& key)
{
    auto* field = getCurrentTextEditor();
    if (field == nullptr)
        return juce::Label::keyPressed (key);
    field->grabKeyboardFocus();
    return field->keyPressed (key);
}

void ValueBox::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

std::unique_ptr<juce::AccessibilityHandler> ValueBox::createAccessibilityHandler()
{
    // The slider itself speaks its value.
    return createIgnoredAccessibilityHandler (*this);
}
} // namespace qf
