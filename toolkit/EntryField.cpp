#include "EntryField.h"

namespace qf
{
void EntryField::open()
{
    setVisible (true);
    enterModalState (false);
    grabKeyboardFocus();
    selectAll();
}

bool EntryField::keyPressed (const juce::KeyPress& key)
{
    // Answered at once, not by message as JUCE's own keys are: the owner deletes the field.
    const auto finish = key == juce::KeyPress::returnKey ? onApply : key == juce::KeyPress::escapeKey ? onCancel : nullptr;
    if (finish == nullptr)
        return juce::TextEditor::keyPressed (key);
    exitModalState (0);
    finish();
    return true;
}

void EntryField::inputAttemptWhenModal()
{
    exitModalState (0);
    if (onApply != nullptr)
        onApply();
}
} // namespace qf
