#include "SettingsStrip.h"

#include "FactoryPresets.h"
#include "Fonts.h"
#include "MultibandProcessor.h"
#include "Palette.h"
#include "PresetLibrary.h"
#include "ViewStyle.h"
#include "WindowDialog.h"

namespace
{
using Slot = CompareSlots::Slot;

constexpr int kTop = 4, kHeight = 18, kGap = 4, kGroupGap = 12, kMaxPresetWidth = 210, kStepWidth = 18, kArrowRoom = 14;
// Menu item IDs: factory presets from 1, user presets from kFirstUserItem.
constexpr int kFirstUserItem = 1000;
constexpr const char* kModifiedMark = " *";

// Every preset in the menu's order, as (name, is a user preset).
std::vector<std::pair<juce::String, bool>> allPresets()
{
    std::vector<std::pair<juce::String, bool>> presets;
    for (const auto& preset : factoryPresets())
        presets.emplace_back (preset.name, false);
    for (const auto& name : PresetLibrary().names())
        presets.emplace_back (name, true);
    return presets;
}
} // namespace

SettingsStrip::SettingsStrip (MultibandProcessor& p) : processor (p)
{
    setLookAndFeel (&look);
    setUpButton (previousButton, "<", "Previous preset");
    previousButton.onClick = [this] { stepPreset (-1); };
    setUpButton (presetButton, "Presets", "Load a factory or user preset");
    presetButton.onClick = [this] { showPresetMenu(); };
    setUpButton (nextButton, ">", "Next preset");
    nextButton.onClick = [this] { stepPreset (1); };
    setUpButton (saveButton, "Save", "Save the current settings as a user preset");
    saveButton.onClick = [this] {
        const auto origin = processor.compareSlots().activeOrigin();
        askForNameAndSave (origin.user ? origin.name : juce::String());
    };
    setUpButton (deleteButton, "Delete", "Delete the loaded user preset");
    deleteButton.onClick = [this] { confirmAndDelete (processor.compareSlots().activeOrigin().name); };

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
    message.setFont (qf::makeFont (12.0f, false));
    message.setMinimumHorizontalScale (1.0f);
    message.addMouseListener (this, false);
    addChildComponent (message);

    refresh();
    startTimer (kRefreshMs);
}

SettingsStrip::~SettingsStrip()
{
    // A dialog still open goes with the window.
    delete dialog.getComponent();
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
    const auto origin = processor.compareSlots().activeOrigin();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    menu.addSectionHeader ("Factory");
    int id = 1;
    for (const auto& preset : factoryPresets())
        menu.addItem (id++, preset.name, true, ! origin.user && origin.name == preset.name);
    const auto names = PresetLibrary().names();
    menu.addSectionHeader ("User");
    if (names.isEmpty())
        menu.addItem (-1, "(none saved yet)", false);
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (kFirstUserItem + i, names[i], true, origin.user && origin.name == names[i]);
    return menu;
}

void SettingsStrip::showPresetMenu()
{
    // The user list is read now; the choice is taken by name from the same list.
    const auto names = PresetLibrary().names();
    presetMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (presetButton),
                                [safe = juce::Component::SafePointer<SettingsStrip> (this), names] (int chosen) {
                                    if (safe == nullptr || chosen <= 0)
                                        return;
                                    if (chosen < kFirstUserItem)
                                        safe->loadFactoryPreset (factoryPresets()[(size_t) chosen - 1].name);
                                    else if (chosen - kFirstUserItem < names.size())
                                        safe->loadUserPreset (names[chosen - kFirstUserItem]);
                                });
}

juce::String SettingsStrip::getPresetName() const { return processor.compareSlots().activeOrigin().name; }

juce::String SettingsStrip::presetLabel() const
{
    auto& slots = processor.compareSlots();
    const auto origin = slots.activeOrigin();
    if (! origin.isNamed())
        return "Presets";
    return slots.activeIsModified() ? origin.name + kModifiedMark : origin.name;
}

bool SettingsStrip::loadFactoryPreset (const juce::String& name)
{
    const auto* preset = findFactoryPreset (name);
    if (preset == nullptr)
    {
        showMessage ("Preset not loaded", "no factory preset \"" + name + "\"");
        return false;
    }
    processor.compareSlots().loadPreset (preset->snapshot(), name, false);
    refresh();
    return true;
}

bool SettingsStrip::loadUserPreset (const juce::String& name)
{
    const PresetLibrary library;
    ParameterSnapshot settings;
    const auto result = library.load (name, processor.apvts, settings);
    if (result.failed())
    {
        // A file that is there but unreadable can only be got rid of: the dialog that offers
        // it gives the whole reason.
        const bool damaged = library.storedFile (name).existsAsFile();
        showMessage ("Preset not loaded", result.getErrorMessage(), damaged ? Whole::inDialogToFollow : Whole::asNeeded);
        if (damaged)
            offerToDeleteDamaged (name, result.getErrorMessage());
        return false;
    }
    processor.compareSlots().loadPreset (settings, name, true);
    refresh();
    return true;
}

bool SettingsStrip::saveUserPreset (const juce::String& name)
{
    const PresetLibrary library;
    const auto replaced = library.presetNamed (name);
    const auto result = library.save (name, ParameterSnapshot::capture (processor.apvts));
    if (result.failed())
    {
        showMessage ("Preset not saved", result.getErrorMessage());
        return false;
    }
    if (replaced.isNotEmpty() && replaced != name)
        processor.compareSlots().forgetUserPreset (replaced);
    processor.compareSlots().savedAsPreset (name);
    refresh();
    return true;
}

bool SettingsStrip::deleteUserPreset (const juce::String& name)
{
    const auto result = PresetLibrary().remove (name);
    if (result.failed())
    {
        showMessage ("Preset not deleted", result.getErrorMessage());
        return false;
    }
    processor.compareSlots().forgetUserPreset (name);
    refresh();
    return true;
}

void SettingsStrip::stepPreset (int direction)
{
    const auto presets = allPresets();
    const auto origin = processor.compareSlots().activeOrigin();
    const auto count = (int) presets.size();
    int index = direction > 0 ? 0 : count - 1;
    for (int i = 0; i < count; ++i)
        if (presets[(size_t) i].first == origin.name && presets[(size_t) i].second == origin.user)
            index = (i + (direction > 0 ? 1 : count - 1)) % count;
    const auto& [name, user] = presets[(size_t) index];
    if (user)
        loadUserPreset (name);
    else
        loadFactoryPreset (name);
}

qf::WindowDialog* SettingsStrip::getOpenDialog() const { return dialog.getComponent(); }

void SettingsStrip::askForNameAndSave (const juce::String& text, const juce::String& problem)
{
    auto ask = std::make_unique<qf::WindowDialog> ("Save preset", problem.isEmpty() ? "Name of the user preset:" : problem);
    ask->addTextField (text);
    ask->addButton ("Save", 1);
    ask->addButton ("Cancel", 0);
    dialog = &qf::WindowDialog::show (std::move (ask), *this, [safe = juce::Component::SafePointer<SettingsStrip> (this)] (qf::WindowDialog& closed, int chosen) {
        if (safe == nullptr || chosen != 1)
            return;
        const auto name = closed.getText();
        if (const auto refusal = PresetLibrary::saveNameProblem (name); refusal.isNotEmpty())
            return safe->askForNameAndSave (name, "Not saved: " + refusal + ". Another name:");
        const auto replaced = PresetLibrary().presetNamed (name);
        if (replaced.isEmpty())
            return (void) safe->saveUserPreset (name);
        safe->dialog = &qf::WindowDialog::ask (*safe, "Save preset", "Replace the user preset \"" + replaced + "\"?", "Replace", [safe, name] (bool replace) {
            if (safe == nullptr)
                return;
            if (replace)
                safe->saveUserPreset (name);
            else
                safe->askForNameAndSave (name);
        });
    });
}

void SettingsStrip::confirmAndDelete (const juce::String& name)
{
    dialog = &qf::WindowDialog::ask (*this, "Delete preset", "Delete the user preset \"" + name + "\"?", "Delete",
                     [safe = juce::Component::SafePointer<SettingsStrip> (this), name] (bool confirmed) {
                         if (safe != nullptr && confirmed)
                             safe->deleteUserPreset (name);
                     });
}

void SettingsStrip::offerToDeleteDamaged (const juce::String& name, const juce::String& reason)
{
    dialog = &qf::WindowDialog::ask (*this, "Preset not loaded", reason + "\n\nDelete the file of \"" + name + "\"?", "Delete",
                     [safe = juce::Component::SafePointer<SettingsStrip> (this), name] (bool confirmed) {
                         if (safe != nullptr && confirmed)
                             safe->deleteUserPreset (name);
                     });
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

void SettingsStrip::showMessage (const juce::String& what, const juce::String& why, Whole whole)
{
    const auto text = what + ": " + why;
    message.setText (text, juce::dontSendNotification);
    message.setTooltip (text + " (click to close)");
    message.setVisible (true);
    message.toFront (false);
    messageShownAt = juce::Time::getMillisecondCounter();
    // Cut short beside the buttons, it is shown whole in the window too (a path to a file
    // is long), unless a dialog about it follows or one is open.
    const int room = message.getBorderSize().subtractedFrom (message.getLocalBounds()).getWidth();
    if (whole == Whole::asNeeded && dialog == nullptr && qf::measureTextWidth (message.getFont(), text) > (float) room)
    {
        auto shown = std::make_unique<qf::WindowDialog> (what, why.substring (0, 1).toUpperCase() + why.substring (1) + ".");
        shown->addButton ("OK", 1);
        dialog = &qf::WindowDialog::show (std::move (shown), *this, nullptr);
    }
}

juce::String SettingsStrip::getMessage() const { return message.isVisible() ? message.getText() : juce::String(); }

void SettingsStrip::refresh()
{
    const auto active = processor.compareSlots().active();
    slotButtons[0].setToggleState (active == Slot::a, juce::dontSendNotification);
    slotButtons[1].setToggleState (active == Slot::b, juce::dontSendNotification);
    undoButton.setEnabled (processor.editHistory().canUndo());
    redoButton.setEnabled (processor.editHistory().canRedo());
    const auto origin = processor.compareSlots().activeOrigin();
    deleteButton.setEnabled (origin.user);
    const auto label = presetLabel();
    if (presetButton.getButtonText() != label)
    {
        presetButton.setButtonText (label);
        presetButton.setTooltip (origin.isNamed() ? (label.endsWith (kModifiedMark) ? "\"" + origin.name + "\", changed since loaded or saved"
                                                                                    : "\"" + origin.name + "\"")
                                                  : juce::String ("Load a factory or user preset"));
    }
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

void SettingsStrip::paintOverChildren (juce::Graphics& g)
{
    // The preset button opens a menu: a drop-down arrow says so.
    const auto box = presetButton.getBounds().toFloat();
    const float cx = box.getRight() - (float) kArrowRoom / 2.0f - 1.0f, cy = box.getCentreY();
    juce::Path arrow;
    arrow.addTriangle (cx - 3.5f, cy - 2.0f, cx + 3.5f, cy - 2.0f, cx, cy + 2.5f);
    g.setColour (qf::kCream.withAlpha ((juce::uint8) 0xb2));
    g.fillPath (arrow);
}

void SettingsStrip::resized()
{
    constexpr int kLeft = 6, kFixedWidth = 2 * kStepWidth + 40 + 46 + 22 + 22 + 34 + 34 + 40 + 40 + 7 * kGap + 3 * kGroupGap;
    int x = kLeft;
    auto place = [&x] (juce::Component& c, int width, int gapAfter) {
        c.setBounds (x, kTop, width, kHeight);
        x += width + gapAfter;
    };
    place (previousButton, kStepWidth, kGap);
    place (presetButton, juce::jlimit (0, kMaxPresetWidth, getWidth() - kLeft - kFixedWidth), kGap);
    place (nextButton, kStepWidth, kGap);
    place (saveButton, 40, kGap);
    place (deleteButton, 46, kGroupGap);
    place (slotButtons[0], 22, kGap);
    place (slotButtons[1], 22, kGap);
    place (copyButtons[0], 34, kGap);
    place (copyButtons[1], 34, kGroupGap);
    place (undoButton, 40, kGap);
    place (redoButton, 40, kGroupGap);
    // Messages go beside the buttons, never over them; the tooltip holds a long one whole.
    message.setBounds (x, kTop, juce::jmax (0, getWidth() - x), kHeight);
}
