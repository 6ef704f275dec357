#include "SettingsStrip.h"

#include "FactoryPresets.h"
#include "MultibandProcessor.h"
#include "Palette.h"
#include "PresetLibrary.h"
#include "ViewStyle.h"

namespace
{
using Slot = CompareSlots::Slot;

constexpr int kTop = 4, kHeight = 18, kGap = 4, kGroupGap = 12, kMaxPresetWidth = 210;
// Menu item IDs: factory presets from 1, user presets from kFirstUserItem.
constexpr int kFirstUserItem = 1000;
} // namespace

SettingsStrip::SettingsStrip (MultibandProcessor& p) : processor (p)
{
    setLookAndFeel (&look);
    setUpButton (presetButton, "Presets", "Load a factory or user preset");
    presetButton.onClick = [this] {
        presetMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (presetButton),
                                    [safe = juce::Component::SafePointer<SettingsStrip> (this)] (int chosen) {
                                        if (safe == nullptr || chosen == 0)
                                            return;
                                        const auto& factory = factoryPresets();
                                        if (chosen < kFirstUserItem)
                                            safe->loadFactoryPreset (factory[(size_t) chosen - 1].name);
                                        else
                                            safe->loadUserPreset (PresetLibrary().names()[chosen - kFirstUserItem]);
                                    });
    };
    setUpButton (saveButton, "Save", "Save the current settings as a user preset");
    saveButton.onClick = [this] { askForNameAndSave(); };
    setUpButton (deleteButton, "Delete", "Delete the loaded user preset");
    deleteButton.onClick = [this] { confirmAndDelete(); };

    const char* slotNames[] = { "A", "B" };
    for (int s = 0; s < 2; ++s)
    {
        const auto slot = s == 0 ? Slot::a : Slot::b;
        setUpButton (slotButtons[s], slotNames[s], juce::String ("Compare: hear settings ") + slotNames[s]);
        slotButtons[s].setColour (juce::TextButton::buttonOnColourId, qf::kCyan.withAlpha ((juce::uint8) 0x55));
        slotButtons[s].onClick = [this, slot] { processor.compareSlots().switchTo (slot); refresh(); };
        setUpButton (copyButtons[s], juce::String (slotNames[s]) + ">" + slotNames[1 - s],
                     juce::String ("Copy settings ") + slotNames[s] + " to " + slotNames[1 - s]);
        copyButtons[s].onClick = [this, slot] { processor.compareSlots().copy (slot); refresh(); };
    }
    setUpButton (undoButton, "Undo", "Undo the last change made in the window (Ctrl+Z)");
    undoButton.onClick = [this] { processor.editHistory().undo(); refresh(); };
    setUpButton (redoButton, "Redo", "Redo (Ctrl+Shift+Z or Ctrl+Y)");
    redoButton.onClick = [this] { processor.editHistory().redo(); refresh(); };

    message.setColour (juce::Label::backgroundColourId, qf::kPanel);
    message.setColour (juce::Label::textColourId, kOrange);
    message.setFont (juce::Font (12.0f));
    message.setTooltip ("Click to close");
    message.addMouseListener (this, false);
    addChildComponent (message);

    refresh();
    startTimer (kRefreshMs);
}

SettingsStrip::~SettingsStrip()
{
    message.removeMouseListener (this);
    setLookAndFeel (nullptr);
}

void SettingsStrip::setUpButton (juce::TextButton& button, const juce::String& text, const juce::String& tooltip)
{
    button.setButtonText (text);
    button.setTooltip (tooltip);
    button.getProperties().set ("qfFlat", true);
    button.setColour (juce::TextButton::buttonColourId, qf::kPanel);
    button.setColour (juce::TextButton::textColourOffId, qf::kCream.withAlpha ((juce::uint8) 0xb2));
    button.setColour (juce::TextButton::textColourOnId, qf::kCream);
    button.setWantsKeyboardFocus (false);
    addAndMakeVisible (button);
}

juce::PopupMenu SettingsStrip::presetMenu()
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Factory");
    int id = 1;
    for (const auto& preset : factoryPresets())
    {
        juce::PopupMenu::Item item (preset.name);
        item.itemID = id++;
        item.isTicked = ! presetIsUser && presetName == preset.name;
        menu.addItem (item);
    }
    const auto names = PresetLibrary().names();
    menu.addSectionHeader ("User");
    if (names.isEmpty())
        menu.addItem (-1, "(none saved yet)", false);
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (kFirstUserItem + i, names[i], true, presetIsUser && presetName == names[i]);
    return menu;
}

bool SettingsStrip::loadFactoryPreset (const juce::String& name)
{
    const auto* preset = findFactoryPreset (name);
    if (preset == nullptr)
    {
        showMessage ("No factory preset \"" + name + "\"");
        return false;
    }
    processor.editHistory().applyAsOneStep (preset->snapshot());
    setPresetName (name, false);
    return true;
}

bool SettingsStrip::loadUserPreset (const juce::String& name)
{
    ParameterSnapshot settings;
    const auto result = PresetLibrary().load (name, processor.apvts, settings);
    if (result.failed())
    {
        showMessage ("Preset not loaded: " + result.getErrorMessage());
        return false;
    }
    processor.editHistory().applyAsOneStep (settings);
    setPresetName (name, true);
    return true;
}

bool SettingsStrip::saveUserPreset (const juce::String& name)
{
    const auto result = PresetLibrary().save (name, ParameterSnapshot::capture (processor.apvts));
    if (result.failed())
    {
        showMessage ("Preset not saved: " + result.getErrorMessage());
        return false;
    }
    setPresetName (name, true);
    return true;
}

bool SettingsStrip::deleteUserPreset (const juce::String& name)
{
    const auto result = PresetLibrary().remove (name);
    if (result.failed())
    {
        showMessage ("Preset not deleted: " + result.getErrorMessage());
        return false;
    }
    if (presetIsUser && presetName == name)
        setPresetName ({}, false);
    return true;
}

void SettingsStrip::setPresetName (const juce::String& name, bool isUser)
{
    presetName = name;
    presetIsUser = isUser && name.isNotEmpty();
    presetButton.setButtonText (name.isEmpty() ? juce::String ("Presets") : name);
    refresh();
}

void SettingsStrip::askForNameAndSave()
{
    dialog = std::make_unique<juce::AlertWindow> ("Save preset", "Name of the user preset:", juce::MessageBoxIconType::NoIcon, this);
    dialog->addTextEditor ("name", presetIsUser ? presetName : juce::String());
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    dialog->enterModalState (true, juce::ModalCallbackFunction::create ([safe = juce::Component::SafePointer<SettingsStrip> (this)] (int chosen) {
                                 if (safe == nullptr || safe->dialog == nullptr)
                                     return;
                                 const auto name = safe->dialog->getTextEditorContents ("name");
                                 safe->dialog.reset();
                                 if (chosen == 1)
                                     safe->saveUserPreset (name);
                             }),
                             false);
}

void SettingsStrip::confirmAndDelete()
{
    if (! presetIsUser)
        return;
    const auto name = presetName;
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Delete preset", "Delete the user preset \"" + name + "\"?",
                                        "Delete", "Cancel", this,
                                        juce::ModalCallbackFunction::create ([safe = juce::Component::SafePointer<SettingsStrip> (this), name] (int ok) {
                                            if (safe != nullptr && ok != 0)
                                                safe->deleteUserPreset (name);
                                        }));
}

bool SettingsStrip::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (! mods.isCommandDown() || mods.isAltDown())
        return false;
    const auto code = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode());
    auto& history = processor.editHistory();
    if (code == 'z' && ! mods.isShiftDown())
        history.undo();
    else if ((code == 'z' && mods.isShiftDown()) || code == 'y')
        history.redo();
    else
        return false;
    refresh();
    return true;
}

void SettingsStrip::showMessage (const juce::String& text)
{
    message.setText (text, juce::dontSendNotification);
    message.setVisible (true);
    message.toFront (false);
    messageShownAt = juce::Time::getMillisecondCounter();
}

juce::String SettingsStrip::getMessage() const { return message.isVisible() ? message.getText() : juce::String(); }

void SettingsStrip::refresh()
{
    const auto active = processor.compareSlots().active();
    slotButtons[0].setToggleState (active == Slot::a, juce::dontSendNotification);
    slotButtons[1].setToggleState (active == Slot::b, juce::dontSendNotification);
    undoButton.setEnabled (processor.editHistory().canUndo());
    redoButton.setEnabled (processor.editHistory().canRedo());
    deleteButton.setEnabled (presetIsUser);
}

void SettingsStrip::timerCallback()
{
    refresh();
    if (message.isVisible() && juce::Time::getMillisecondCounter() - messageShownAt > (juce::uint32) kMessageMs)
        message.setVisible (false);
}

void SettingsStrip::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == &message)
        message.setVisible (false);
}

void SettingsStrip::resized()
{
    constexpr int kLeft = 6, kFixedWidth = 40 + 46 + 22 + 22 + 34 + 34 + 40 + 40 + 5 * kGap + 3 * kGroupGap;
    int x = kLeft;
    auto place = [&x] (juce::Component& c, int width, int gapAfter) {
        c.setBounds (x, kTop, width, kHeight);
        x += width + gapAfter;
    };
    place (presetButton, juce::jlimit (0, kMaxPresetWidth, getWidth() - kLeft - kFixedWidth), kGap);
    place (saveButton, 40, kGap);
    place (deleteButton, 46, kGroupGap);
    place (slotButtons[0], 22, kGap);
    place (slotButtons[1], 22, kGap);
    place (copyButtons[0], 34, kGap);
    place (copyButtons[1], 34, kGroupGap);
    place (undoButton, 40, kGap);
    place (redoButton, 40, 0);
    message.setBounds (kLeft, kTop, juce::jmax (0, getWidth() - kLeft), kHeight);
}
