#include "WindowDialog.h"

#include "Fonts.h"
#include "Palette.h"

namespace qf
{
namespace
{
juce::Font messageFont() { return makeFont (13.0f, false); }
} // namespace

WindowDialog::WindowDialog (juce::String titleText, juce::String messageText)
    : title (std::move (titleText)), message (std::move (messageText))
{
    setWantsKeyboardFocus (true);
    // The height of 0 is only a start: the size change calls resized, which sets the height the
    // content needs.
    setSize (kWidth, 0);
}

void WindowDialog::addTextField (const juce::String& text)
{
    field = std::make_unique<juce::TextEditor>();
    field->setText (text, false);
    field->setFont (messageFont());
    // The first button is looked up when Return is pressed, so the field can be added before the
    // buttons.
    field->onReturnKey = [this] {
        if (! buttons.empty())
            close (buttons.front().second);
    };
    field->onEscapeKey = [this] { close (0); };
    addAndMakeVisible (*field);
    // Adding a child does not lay out its parent, so the new row needs this call.
    resized();
}

void WindowDialog::addButton (const juce::String& text, int result)
{
    auto button = std::make_unique<juce::TextButton> (text);
    // Return presses the first button, whichever was clicked last.
    button->setWantsKeyboardFocus (false);
    button->onClick = [this, result] { close (result); };
    addAndMakeVisible (*button);
    buttons.emplace_back (std::move (button), result);
    resized();
}

// An empty result can mean an empty field or no field at all; getTextField tells them apart.
juce::String WindowDialog::getText() const { return field != nullptr ? field->getText() : juce::String(); }

juce::TextButton* WindowDialog::getButton (int result) noexcept
{
    // If two buttons share a result, the one added first is found.
    for (auto& [button, value] : buttons)
        if (value == result)
            return button.get();
    return nullptr;
}

// Wraps the message to the width inside the padding, 340 - 2 * 14 = 312, and rounds up so the last
// line is not cut. resized and paint both use this height, which keeps the field and buttons clear
// of the text.
int WindowDialog::messageHeight() const
{
    juce::AttributedString text;
    text.append (message, messageFont(), kCream);
    juce::TextLayout layout;
    layout.createLayout (text, (float) (kWidth - 2 * kPad));
    return (int) std::ceil (layout.getHeight());
}

void WindowDialog::resized()
{
    // With a message 16 high and no field this is 14 + 20 + 6 + 16 + 14 + 24 + 14 = 108; a field
    // adds 8 + 24, giving 140.
    const int height = kPad + kTitleHeight + 6 + messageHeight() + (field != nullptr ? 8 + kFieldHeight : 0) + 14 + kButtonHeight + kPad;
    // The height depends on the content and the fixed width, not on the current size, so the
    // second pass finds it equal and goes on to place the children.
    if (getHeight() != height)
        return setSize (kWidth, height); // comes back here

    auto area = getLocalBounds().reduced (kPad);
    area.removeFromTop (kTitleHeight + 6 + messageHeight());
    if (field != nullptr)
    {
        area.removeFromTop (8);
        field->setBounds (area.removeFromTop (kFieldHeight));
    }
    auto row = area.removeFromBottom (kButtonHeight);
    // Working from the right, the first button starts at x = 340 - 14 - 80 = 246 and the second at
    // 246 - 8 - 80 = 158.
    for (auto& entry : buttons)
    {
        entry.first->setBounds (row.removeFromRight (kButtonWidth));
        row.removeFromRight (8);
    }
}

void WindowDialog::paint (juce::Graphics& g)
{
    // Half a pixel of inset keeps the one-pixel outline wholly inside the bounds.
    const auto box = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (kPanel);
    g.fillRoundedRectangle (box, 8.0f);
    g.setColour (kCyan.withAlpha ((juce::uint8) 0x80));
    g.drawRoundedRectangle (box, 8.0f, 1.0f);

    auto area = getLocalBounds().reduced (kPad);
    g.setColour (kCream);
    g.setFont (makeFont (15.0f, true));
    g.drawText (title, area.removeFromTop (kTitleHeight), juce::Justification::centredLeft, true);
    area.removeFromTop (6);
    juce::AttributedString text;
    text.append (message, messageFont(), kCream.withAlpha ((juce::uint8) 0xcc));
    text.draw (g, area.removeFromTop (messageHeight()).toFloat());
}

bool WindowDialog::keyPressed (const juce::KeyPress& key)
{
    // Keys an embedding host forwards while JUCE has the focus on the dialog itself.
    if (field != nullptr && key != juce::KeyPress::escapeKey && key != juce::KeyPress::returnKey)
    {
        field->grabKeyboardFocus();
        return field->keyPressed (key);
    }
    // Escape and Return are handled here even when there is a field, with the same results as the
    // field's own callbacks.
    if (key == juce::KeyPress::escapeKey)
        close (0);
    else if (key == juce::KeyPress::returnKey && ! buttons.empty())
        close (buttons.front().second);
    else
        return false;
    return true;
}

// An embedding host's window manager takes the keyboard at every click and the host hands
// it back: JUCE then gives the focus to the dialog, the modal one. The field keeps it.
void WindowDialog::focusGained (FocusChangeType)
{
    if (field != nullptr)
        field->grabKeyboardFocus();
}

// Does nothing before show has made the dialog modal. JUCE runs the modal callback and the
// deletion later from the message loop, so a button may call this from its own onClick.
void WindowDialog::close (int result)
{
    // Closing twice (Return and a click in one go) is closing once.
    if (isCurrentlyModal (false))
        exitModalState (result);
}

WindowDialog& WindowDialog::show (std::unique_ptr<WindowDialog> dialog, juce::Component& partOfWindow,
                                  std::function<void (WindowDialog&, int)> onClose)
{
    auto* window = partOfWindow.getTopLevelComponent();
    // The window does not own its children. The modal manager takes over ownership through the
    // final true passed to enterModalState, which deletes the dialog once its callback has run.
    auto* shown = dialog.release();
    window->addAndMakeVisible (shown);
    // A window smaller than the dialog still shows its top left, where the title is.
    const auto area = window->getLocalBounds();
    // In a 600 by 400 window a 340 by 108 dialog goes to (130, 146). In one 300 wide, x would be
    // 150 - 170 = -20 and is held at 0.
    shown->setTopLeftPosition (juce::jmax (0, area.getCentreX() - shown->getWidth() / 2),
                               juce::jmax (0, area.getCentreY() - shown->getHeight() / 2));
    // A dialog deleted while open (its window closed) is cancelled, and its callback
    // then finds it gone.
    shown->enterModalState (true, juce::ModalCallbackFunction::create ([safe = juce::Component::SafePointer<WindowDialog> (shown),
                                                                        onClose = std::move (onClose)] (int result) {
                                if (safe != nullptr && onClose != nullptr)
                                    onClose (*safe, result);
                            }),
                            true);
    // JUCE gives the focus only to a component that is showing, so this comes after the dialog has
    // been added to the window.
    if (shown->field != nullptr)
    {
        shown->field->grabKeyboardFocus();
        shown->field->selectAll();
    }
    else
    {
        shown->grabKeyboardFocus();
    }
    // The reference holds only until the dialog is dismissed or its window's owner deletes it.
    return *shown;
}

WindowDialog& WindowDialog::ask (juce::Component& partOfWindow, const juce::String& title, const juce::String& question,
                                 const juce::String& confirm, std::function<void (bool)> onAnswer)
{
    // The confirming button is added first, which puts it at the right and gives it Return. Cancel
    // and Escape both close with 0, so both answer false.
    auto dialog = std::make_unique<WindowDialog> (title, question);
    dialog->addButton (confirm, 1);
    dialog->addButton ("Cancel", 0);
    return show (std::move (dialog), partOfWindow, [onAnswer = std::move (onAnswer)] (WindowDialog&, int result) {
        if (onAnswer != nullptr)
            onAnswer (result != 0);
    });
}
} // namespace qf
