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
}

juce::TextEditor* ValueBox::createEditorComponent()
{
    auto* field = juce::Label::createEditorComponent();
    field->setJustification (getJustificationType());
    return field;
}

void ValueBox::mouseUp (const juce::MouseEvent&) {}

void ValueBox::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The slider marks its box editable for a single click, which this box leaves alone.
    if (isEditable() && isEnabled() && ! e.mods.isPopupMenu())
        showEditor();
}

void ValueBox::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

std::unique_ptr<juce::AccessibilityHandler> ValueBox::createAccessibilityHandler()
{
    // The slider itself speaks its value.
    return createIgnoredAccessibilityHandler (*this);
}
} // namespace qf
