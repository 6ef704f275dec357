#include "ViewsTestSupport.h"
#include "FactoryPresets.h"
#include "MultibandEditor.h"
#include "PresetLibrary.h"
#include "ScaledEditor.h"
#include "SettingsStrip.h"

#include <gtest/gtest.h>

namespace
{
// The text character is left at 0, so JUCE matches these by key code and modifiers alone. The
// command modifier is Ctrl on Windows and Linux and Cmd on macOS.
const juce::KeyPress kUndo ('z', juce::ModifierKeys::commandModifier, 0);
const juce::KeyPress kRedo ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0);
const juce::KeyPress kRedoY ('y', juce::ModifierKeys::commandModifier, 0);

// The window a host opens, with its strip and the multiband editor inside.
struct Window
{
    // Member order matters: the scoped home comes first so that it is in force before the
    // processor and editor are built, and reverse destruction deletes the editor before the
    // processor it refers to.
    ScopedConfigHome home;
    MultibandProcessor processor { createPluginWindow };
    // createEditor() hands over a raw pointer that the caller owns. A window of another type would
    // make the cast give null, and the accessors below would then dereference it.
    std::unique_ptr<qf::ScaledEditor> editor { dynamic_cast<qf::ScaledEditor*> (processor.createEditor()) };

    // Looked up through the current editor on each call, so it still works after a test replaces
    // the editor. A reference kept from an earlier call does not survive that.
    SettingsStrip& strip() { return *dynamic_cast<SettingsStrip*> (editor->getStripContent()); }
    MultibandGraph& graph() { return dynamic_cast<MultibandEditor&> (editor->getInner()).getGraph(); }
    // Keys reach the window after focus is given to it, and the strip answers them.
    bool press (const juce::KeyPress& key) { return editor->keyPressed (key); }
    // Only names the directory. A test that puts a file there before anything has been saved has
    // to create it first.
    juce::File presets() const { return home.home.getChildFile ("Quillfen Audio").getChildFile ("Braidwell").getChildFile ("Presets"); }
};

// A user's change in the window: one gesture, as a knob makes it.
void change (MultibandProcessor& p, const char* id, float value)
{
    // The id must belong to an existing parameter: an unknown one gives null here, and it is
    // dereferenced unchecked.
    auto& parameter = *p.apvts.getParameter (id);
    parameter.beginChangeGesture();
    // Callers pass real units, such as -30 for a threshold, while the host-facing setter takes 0
    // to 1.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    parameter.endChangeGesture();
    // Closes the undo step. Without it the next change would join this one, as solo1 and solo2 do
    // in RecordsWindowChangesNotAutomation.
    dispatchPendingMessages();
}

// Reads the parameters in the order of params::all(), so two results can be compared whole and
// index i belongs to params::all()[i]. The comparisons are exact, with no float tolerance.
std::vector<float> values (MultibandProcessor& p)
{
    std::vector<float> result;
    for (const auto& parameter : params::all())
        result.push_back (getReal (p, parameter.id));
    return result;
}

TEST (Undo, AGraphDragIsOneStepAndKeysUndoAndRedoIt)
{
    Window w;
    // Set without a gesture, so it leaves no step behind. The check below that one undo empties
    // the history depends on that.
    setReal (w.processor, "link", 0.0f);
    auto& graph = w.graph();
    const float before = getReal (w.processor, "thr1");
    graph.mouseDown (mouseAt (graph, { 100.0f, 66.0f }));
    // The drag overshoots to 150 and comes back, so several values are set within one gesture.
    // Only the end point counts: from y 66 to 121.5 takes thr1 from 0 to -15.
    for (float y : { 90.0f, 121.5f, 150.0f, 121.5f })
        graph.mouseDrag (mouseAt (graph, { 100.0f, y }));
    graph.mouseUp (mouseAt (graph, { 100.0f, 121.5f }));
    dispatchPendingMessages();
    ASSERT_FLOAT_EQ (getReal (w.processor, "thr1"), -15.0f);

    // Created after the drag, so it holds just what the undo sends: one full gesture that jumps
    // straight to the old value, without replaying the points in between.
    GestureLog log (w.processor, 1);
    EXPECT_TRUE (w.press (kUndo));
    EXPECT_FLOAT_EQ (getReal (w.processor, "thr1"), before);
    EXPECT_EQ (log.events, juce::StringArray ({ "begin thr1", "set thr1 0.0", "end thr1" })); // hosts record it
    EXPECT_FALSE (w.processor.editHistory().canUndo()); // the whole drag was one step

    EXPECT_TRUE (w.press (kRedo));
    EXPECT_FLOAT_EQ (getReal (w.processor, "thr1"), -15.0f);
    EXPECT_TRUE (w.press (kUndo));
    EXPECT_TRUE (w.press (kRedoY));
    EXPECT_FLOAT_EQ (getReal (w.processor, "thr1"), -15.0f);
    // Without the command modifier the key is not taken, and returning false lets JUCE offer it to
    // other components or the host.
    EXPECT_FALSE (w.press (juce::KeyPress ('z', 0, 0)));
}

TEST (Undo, WaitsWhileADragIsOpen)
{
    Window w;
    setReal (w.processor, "link", 0.0f);
    auto& graph = w.graph();
    // A finished step has to exist before the drag starts. With an empty history, an undo that
    // does nothing would prove nothing.
    change (w.processor, "ratio", 6.0f);
    graph.mouseDown (mouseAt (graph, { 100.0f, 66.0f }));
    graph.mouseDrag (mouseAt (graph, { 100.0f, 121.5f }));
    EXPECT_TRUE (w.press (kUndo)); // taken, and ignored
    EXPECT_FLOAT_EQ (getReal (w.processor, "ratio"), 6.0f);
    EXPECT_FLOAT_EQ (getReal (w.processor, "thr1"), -15.0f);
    graph.mouseUp (mouseAt (graph, { 100.0f, 121.5f }));
    dispatchPendingMessages();

    // The history is whole: the drag, then the ratio, come back off in order.
    w.press (kUndo);
    // Newest first: the drag goes from -15 to 0 while ratio stays at 6, and the next undo takes
    // ratio from 6 to its starting value of 4.
    EXPECT_FLOAT_EQ (getReal (w.processor, "thr1"), 0.0f);
    EXPECT_FLOAT_EQ (getReal (w.processor, "ratio"), 6.0f);
    w.press (kUndo);
    EXPECT_FLOAT_EQ (getReal (w.processor, "ratio"), 4.0f);
    // Redo runs the other way, ratio first and then the drag, so thr1 is back at -15 only after
    // the second press.
    w.press (kRedo);
    w.press (kRedo);
    EXPECT_FLOAT_EQ (getReal (w.processor, "thr1"), -15.0f);
}

TEST (Undo, RecordsWindowChangesNotAutomation)
{
    Window w;
    auto& history = w.processor.editHistory();
    setReal (w.processor, "ratio", 6.0f); // the host's automation: no gesture
    dispatchPendingMessages();
    EXPECT_FALSE (history.canUndo());

    // Two changes in separate callbacks are two steps; a button that sets several
    // parameters in one callback is one.
    auto change = [&w] (const char* id, float value) {
        // Hides the free function of the same name on purpose of timing: this one does not
        // dispatch, so the test itself decides where a step ends.
        auto& p = *w.processor.apvts.getParameter (id);
        p.beginChangeGesture();
        p.setValueNotifyingHost (p.convertTo0to1 (value));
        p.endChangeGesture();
    };
    change ("att1", 50.0f);
    dispatchPendingMessages();
    // Three gestures make two steps: att1 was closed by the dispatch above, while these two share
    // the one below and are undone together.
    change ("solo1", 1.0f);
    change ("solo2", 1.0f);
    dispatchPendingMessages();

    ASSERT_TRUE (history.undo());
    EXPECT_FLOAT_EQ (getReal (w.processor, "solo1"), 0.0f);
    EXPECT_FLOAT_EQ (getReal (w.processor, "solo2"), 0.0f);
    EXPECT_FLOAT_EQ (getReal (w.processor, "att1"), 50.0f);
    ASSERT_TRUE (history.undo());
    EXPECT_FLOAT_EQ (getReal (w.processor, "att1"), 30.0f);
    // The 6 came in without a gesture before the first step, so undoing the whole history leaves
    // it in place instead of returning to the initial 4.
    EXPECT_FLOAT_EQ (getReal (w.processor, "ratio"), 6.0f); // automation stays
    EXPECT_FALSE (history.canUndo());
}

TEST (Undo, ButtonsFollowTheHistory)
{
    Window w;
    auto& strip = w.strip();
    dispatchPendingMessages();
    EXPECT_FALSE (strip.getUndoButton().isEnabled());
    strip.loadFactoryPreset ("Drum Bus Punch");
    // Checked without dispatching first: loading a preset has to close its undo step and update
    // the buttons before it returns.
    EXPECT_TRUE (strip.getUndoButton().isEnabled());
    EXPECT_FALSE (strip.getRedoButton().isEnabled());
    // triggerClick() posts the click as a message instead of running it, so the effect can only be
    // seen after the dispatch.
    strip.getUndoButton().triggerClick();
    dispatchPendingMessages();
    EXPECT_FLOAT_EQ (getReal (w.processor, "thr1"), 0.0f);
    EXPECT_TRUE (strip.getRedoButton().isEnabled());
}

TEST (Presets, FactoryPresetLoadsAsOneStepWithOneGesturePerChangedParameter)
{
    Window w;
    // Taken before the load, because it serves twice: as the expected value for the listening aids
    // and as the state that undo must bring back.
    const auto before = values (w.processor);
    GestureLog log (w.processor, 1);
    ASSERT_TRUE (w.strip().loadFactoryPreset ("Mix Bus Glue"));

    const auto target = findFactoryPreset ("Mix Bus Glue")->snapshot();
    int changed = 0;
    for (size_t i = 0; i < params::all().size(); ++i)
    {
        // find() gives a pointer that is dereferenced below, so the preset must hold a value for
        // each parameter that is not a listening aid.
        const auto& id = params::all()[i].id;
        // The listening aids stay as they were.
        const auto expected = params::isListeningAid (id) ? before[i] : *target.find (id);
        EXPECT_FLOAT_EQ (getReal (w.processor, id), expected) << id;
        // Parameters that already had the preset's value are not counted. With 25 changed the log
        // must hold 75 events, so a gesture for an unchanged parameter would break the total.
        changed += before[i] != expected ? 1 : 0;
    }
    // Keeps the next check from passing emptily: if nothing had changed, zero events would match 3
    // * 0.
    EXPECT_GT (changed, 20);
    EXPECT_EQ (log.events.size(), 3 * changed); // begin, set and end for each
    EXPECT_EQ (w.strip().getPresetName(), "Mix Bus Glue");

    w.press (kUndo);
    EXPECT_EQ (values (w.processor), before);
    EXPECT_FALSE (w.processor.editHistory().canUndo());
}

TEST (Presets, UserPresetSavedLoadedAndDeleted)
{
    Window w;
    auto& strip = w.strip();
    // Moved away from the starting values so that the saved settings differ from what \"Init\"
    // loads. Otherwise the later reload could not be told from doing nothing.
    setReal (w.processor, "thr2", -33.0f);
    setReal (w.processor, "xo3", 2500.0f);
    const auto saved = values (w.processor);
    ASSERT_TRUE (strip.saveUserPreset ("Bass DI, take 2"));

    const auto file = w.presets().getChildFile ("Bass DI, take 2.bwpreset");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (w.presets().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1); // no temporary left
    // The file is a saved state: a processor loads it as a host's project.
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // Built without a window factory: reading a saved state needs only the processor.
    MultibandProcessor other;
    other.setStateInformation (bytes.getData(), (int) bytes.getSize());
    EXPECT_EQ (values (other), saved);

    strip.loadFactoryPreset ("Init");
    EXPECT_NE (values (w.processor), saved);
    ASSERT_TRUE (strip.loadUserPreset ("Bass DI, take 2"));
    EXPECT_EQ (values (w.processor), saved);

    bool listed = false;
    // Held in a variable because the iterator refers to the menu; iterating over a temporary would
    // leave it dangling.
    const auto menu = strip.presetMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        listed = listed || it.getItem().text == "Bass DI, take 2";
    EXPECT_TRUE (listed);
    // Delete is available here because the preset now loaded is a user preset.
    EXPECT_TRUE (strip.getDeleteButton().isEnabled());

    ASSERT_TRUE (strip.deleteUserPreset ("Bass DI, take 2"));
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (strip.loadUserPreset ("Bass DI, take 2"));
    EXPECT_TRUE (strip.getMessage().contains ("does not exist")) << strip.getMessage();
}

TEST (Presets, DamagedOrForeignFilesAreRefusedWithAMessage)
{
    MultibandProcessor source;
    juce::MemoryBlock good;
    source.getStateInformation (good);

    // Damage at different depths: a valid state cut to its first 20 bytes, plain text of 19
    // characters without its terminating zero, and a block that stays empty.
    juce::MemoryBlock truncated (good.getData(), 20), wrongRoot, garbage ("not a preset at all", 19), nothing;
    {
        juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SomeoneElsesPlugin"), wrongRoot);
    }
    juce::MemoryBlock noParameters;
    // This one decodes and has the accepted root tag, but its only parameter is not one of the
    // plug-in's. It therefore gets past the damage check and must give the other message.
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML ("<QFMultiband><PARAM id=\"gain\" value=\"1\"/></QFMultiband>"), noParameters);

    // The cases hold references to the blocks, so the blocks have to outlive the array.
    const struct { const char* what; const juce::MemoryBlock& bytes; const char* reason; } cases[] = {
        { "cut short", truncated, "damaged" },       { "another plug-in's state", wrongRoot, "damaged" },
        { "text", garbage, "damaged" },              { "empty", nothing, "damaged" },
        { "no parameters of ours", noParameters, "no Braidwell settings" },
    };
    for (const auto& c : cases)
    {
        // A fresh window for each case, so that settings, history and files from one cannot hide a
        // failure in the next.
        Window w;
        // Away from its starting value, so a refused load that reset the parameters would show up
        // in the comparison. It adds no undo step, which the canUndo() check needs.
        setReal (w.processor, "thr4", -21.0f);
        const auto before = values (w.processor);
        w.presets().createDirectory();
        const auto broken = w.presets().getChildFile ("Broken.bwpreset");
        // JUCE's replaceWithData() deletes the file when given zero bytes, so the empty case has
        // to use create(). Otherwise the test would meet a missing file instead of an empty one.
        ASSERT_TRUE (c.bytes.isEmpty() ? broken.create().wasOk() : broken.replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        EXPECT_FALSE (w.strip().loadUserPreset ("Broken")) << c.what;
        EXPECT_EQ (values (w.processor), before) << c.what;
        EXPECT_FALSE (w.processor.editHistory().canUndo()) << c.what;
        EXPECT_TRUE (w.strip().getMessage().contains ("\"Broken\"")) << w.strip().getMessage();
        EXPECT_TRUE (w.strip().getMessage().contains (c.reason)) << w.strip().getMessage();
    }
}

TEST (Presets, NamesThatCannotBeFileNamesAreRefused)
{
    Window w;
    // The list covers blank and padded names, path separators, parent and hidden names, control
    // characters and a wildcard. The last is a valid file name but already belongs to a factory
    // preset.
    const char* refused[] = { "", "   ", " padded", "a/b", "..", "../escape", ".hidden", "back\\slash", "line\nbreak",
                              "tab\there", "what?", "Mix Bus Glue" };
    for (const auto* name : refused)
    {
        EXPECT_FALSE (w.strip().saveUserPreset (name)) << name;
        EXPECT_TRUE (w.strip().getMessage().startsWith ("Preset not saved")) << name;
    }
    EXPECT_FALSE (w.home.root.getChildFile ("escape.bwpreset").exists());
    // A separate library object sees the same directory, so this checks what reached the disk and
    // not what the strip remembers.
    EXPECT_EQ (PresetLibrary().names(), juce::StringArray());
    // Spaces, dots and brackets inside a name are accepted, and so are letters outside ASCII.
    // Those need fromUTF8, since juce::String's plain constructor expects ASCII.
    EXPECT_TRUE (w.strip().saveUserPreset (juce::String::fromUTF8 ("Grüße 2.0 (loud)")));
    EXPECT_EQ (PresetLibrary().names(), juce::StringArray (juce::String::fromUTF8 ("Grüße 2.0 (loud)")));
}

// What the strip shows after its next refresh.
juce::String shown (SettingsStrip& strip)
{
    // Forces a new layout, then lets deferred updates run, so the label read below reflects the
    // current settings.
    strip.getUndoButton().getParentComponent()->resized();
    dispatchPendingMessages();
    return strip.presetLabel();
}

TEST (Presets, TheNameFollowsTheSettingsThroughEditsSlotsUndoAndReopening)
{
    Window w;
    auto& strip = w.strip();
    EXPECT_EQ (shown (strip), "Presets");
    ASSERT_TRUE (strip.loadFactoryPreset ("Mix Bus Glue"));
    EXPECT_EQ (shown (strip), "Mix Bus Glue");
    EXPECT_EQ (strip.getPresetButton().getButtonText(), "Mix Bus Glue");

    // An edit marks it; putting the value back clears the mark.
    const float ratio = getReal (w.processor, "ratio");
    change (w.processor, "ratio", 7.0f);
    EXPECT_EQ (shown (strip), "Mix Bus Glue *");
    // The mark depends on comparing values, not on whether edits were made: two edits that cancel
    // out leave the preset unmarked.
    change (w.processor, "ratio", ratio);
    EXPECT_EQ (shown (strip), "Mix Bus Glue");

    // B starts as a copy of A, preset included; each slot keeps its own.
    strip.getSlotButton (1).triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (shown (strip), "Mix Bus Glue");
    // Loaded while B is active, so A still holds \"Mix Bus Glue\" when the next click returns to
    // it.
    ASSERT_TRUE (strip.loadFactoryPreset ("Drum Bus Punch"));
    strip.getSlotButton (0).triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (shown (strip), "Mix Bus Glue");
    strip.getCopyButton (1).triggerClick(); // B over A
    dispatchPendingMessages();
    EXPECT_EQ (shown (strip), "Drum Bus Punch");

    // Undo goes back through the copy, the switches and the edits to before the load,
    // names and all.
    w.press (kUndo);
    // The history at this point, oldest first: load, ratio to 7, ratio back, switch to B, load of
    // \"Drum Bus Punch\", switch to A, copy. This undo removed the copy, so A has its own preset
    // again.
    EXPECT_EQ (shown (strip), "Mix Bus Glue");
    w.press (kUndo); // the switch to A
    EXPECT_EQ (shown (strip), "Drum Bus Punch");
    while (w.processor.editHistory().canUndo())
        w.press (kUndo);
    EXPECT_EQ (shown (strip), "Presets");
    // With everything undone, the first redo repeats just the first load, so the label is the
    // unmarked preset name.
    w.press (kRedo);
    EXPECT_EQ (shown (strip), "Mix Bus Glue");

    // The saved state keeps the name and the mark; a later window shows them.
    change (w.processor, "thr2", -30.0f);
    juce::MemoryBlock state;
    w.processor.getStateInformation (state);
    // Declared before its editor below, so the editor is destroyed first.
    MultibandProcessor reopened { createPluginWindow };
    reopened.setStateInformation (state.getData(), (int) state.getSize());
    std::unique_ptr<qf::ScaledEditor> editor (dynamic_cast<qf::ScaledEditor*> (reopened.createEditor()));
    auto& later = *dynamic_cast<SettingsStrip*> (editor->getStripContent());
    EXPECT_EQ (shown (later), "Mix Bus Glue *");
    change (reopened, "thr2", getReal (w.processor, "thr2")); // still marked: what it was is not known
    EXPECT_EQ (shown (later), "Mix Bus Glue *");

    // A state from before names were kept loads with none.
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    // Strips the name attributes from the slots but leaves the parameter values, which gives a
    // state that carries settings and no names.
    for (auto* slot : xml->getChildWithTagNameIterator (CompareSlots::kTag))
        for (const auto* attribute : { "preset", "presetIsUser", "presetModified", "heldPreset", "heldPresetIsUser", "heldPresetModified" })
            slot->removeAttribute (attribute);
    juce::MemoryBlock older;
    juce::AudioProcessor::copyXmlToBinary (*xml, older);
    reopened.setStateInformation (older.getData(), (int) older.getSize());
    // The name already on show must be cleared too, not just left alone because the state does not
    // mention one. The parameters still load as usual.
    EXPECT_EQ (shown (later), "Presets");
    EXPECT_FLOAT_EQ (getReal (reopened, "thr2"), getReal (w.processor, "thr2"));
}

TEST (Presets, PreviousAndNextStepThroughFactoryThenUserPresetsAndWrap)
{
    Window w;
    auto& strip = w.strip();
    const auto& factory = factoryPresets();
    const auto click = [] (juce::Button& button) {
        button.triggerClick();
        dispatchPendingMessages();
    };
    click (strip.getNextButton()); // from none: the first
    EXPECT_EQ (strip.getPresetName(), factory.front().name);
    click (strip.getNextButton());
    EXPECT_EQ (strip.getPresetName(), factory[1].name);
    // Saving also makes the preset the current one, so the next click starts from the end of the
    // list. It is the last entry because this home holds no other user preset.
    ASSERT_TRUE (strip.saveUserPreset ("Mine")); // the last in the list, and now the shown one
    EXPECT_EQ (strip.getPresetName(), "Mine");
    click (strip.getNextButton()); // past the last: the first
    EXPECT_EQ (strip.getPresetName(), factory.front().name);
    click (strip.getPreviousButton()); // before the first: the last
    EXPECT_EQ (strip.getPresetName(), "Mine");
    click (strip.getPreviousButton());
    EXPECT_EQ (strip.getPresetName(), factory.back().name);
    const auto target = factory.back().snapshot();
    EXPECT_FLOAT_EQ (getReal (w.processor, "thr1"), *target.find ("thr1"));

    // Stepping while bypassed and soloed keeps listening that way.
    setReal (w.processor, "bypass", 1.0f);
    // Set after \"Mine\" was saved and without gestures, so no preset visited below holds these
    // values; they survive only if loading leaves the listening aids alone.
    setReal (w.processor, "solo3", 1.0f);
    // From the last factory preset, the first click loads \"Mine\" and the second wraps round to
    // the first factory preset.
    click (strip.getNextButton());
    click (strip.getNextButton());
    EXPECT_FLOAT_EQ (getReal (w.processor, "bypass"), 1.0f);
    EXPECT_FLOAT_EQ (getReal (w.processor, "solo3"), 1.0f);
    EXPECT_EQ (shown (strip), juce::String (factory.front().name)); // past "Mine"; not marked modified
}

TEST (Presets, SaveAsksForANameKeepsARefusedOneAndAsksBeforeReplacing)
{
    Window w;
    auto& strip = w.strip();
    change (w.processor, "thr2", -30.0f);
    ASSERT_TRUE (strip.saveUserPreset ("Keep"));
    const auto file = w.presets().getChildFile ("Keep.bwpreset");
    // Reads the file afresh on each call, so comparing with the first copy shows whether the
    // preset on disk has been replaced.
    const auto bytes = [&file] {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    };
    const auto original = bytes();
    // Makes the settings differ from the saved file, so that a replacement is visible in its
    // bytes.
    change (w.processor, "thr2", -12.0f);
    // Shown, so that the name field can take the keys.
    installHostXErrorHandler();
    w.editor->setVisible (true);
    w.editor->addToDesktop (0);

    strip.getSaveButton().triggerClick();
    dispatchPendingMessages();
    // Fetched again after each answer, because an answer can close one dialog and open another,
    // leaving an old pointer unusable.
    auto* dialog = strip.getOpenDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_NE (dialog->getTextField(), nullptr);
    EXPECT_EQ (dialog->getText(), "Keep"); // the loaded user preset's name, ready to type over
    EXPECT_TRUE (dialog->getTextField()->hasKeyboardFocus (false));
    // Inside the window, centred.
    EXPECT_EQ (dialog->getParentComponent(), w.editor.get());
    EXPECT_NEAR (dialog->getBounds().getCentreX(), w.editor->getWidth() / 2, 1);

    // A name that cannot be a file: the dialog stays, text and all, and says why.
    dialog->getTextField()->setText ("a/b");
    // In these dialogs button 1 confirms and button 0 cancels.
    dialog->getButton (1)->triggerClick();
    dispatchPendingMessages();
    dialog = strip.getOpenDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getText(), "a/b");
    EXPECT_TRUE (dialog->getMessage().startsWith ("Not saved")) << dialog->getMessage();

    // An existing name: asked first; Cancel goes back to the name, Replace replaces.
    dialog->getTextField()->setText ("Keep");
    // Return in the name field must do the same as the confirm button.
    EXPECT_TRUE (dialog->getTextField()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    dispatchPendingMessages();
    dialog = strip.getOpenDialog();
    ASSERT_NE (dialog, nullptr);
    // The question about replacing has no text field, which tells it apart from the name dialog.
    EXPECT_EQ (dialog->getTextField(), nullptr);
    EXPECT_TRUE (dialog->getMessage().contains ("Replace")) << dialog->getMessage();
    dialog->getButton (0)->triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (bytes(), original);
    dialog = strip.getOpenDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getText(), "Keep");
    dialog->getButton (1)->triggerClick();
    dispatchPendingMessages();
    // The click before this confirmed the name again, which brings the question back; this one
    // answers it with Replace.
    strip.getOpenDialog()->getButton (1)->triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (strip.getOpenDialog(), nullptr);
    EXPECT_NE (bytes(), original);
    EXPECT_EQ (shown (strip), "Keep");

    // The same name in other letters is the same preset: asked about by its stored name,
    // then replaced under the new spelling.
    strip.getSaveButton().triggerClick();
    dispatchPendingMessages();
    // Differs from the stored \"Keep\" only in case. The question must quote the stored spelling,
    // while the file and the label end up with the typed one.
    strip.getOpenDialog()->getTextField()->setText ("keep");
    strip.getOpenDialog()->getButton (1)->triggerClick();
    dispatchPendingMessages();
    dialog = strip.getOpenDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->getMessage().contains ("\"Keep\"")) << dialog->getMessage();
    dialog->getButton (1)->triggerClick();
    dispatchPendingMessages();
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (w.presets().getChildFile ("keep.bwpreset").existsAsFile());
    EXPECT_EQ (shown (strip), "keep");

    // Escape closes without saving.
    strip.getSaveButton().triggerClick();
    dispatchPendingMessages();
    strip.getOpenDialog()->getTextField()->setText ("Never");
    // The key goes to the text field, which has the focus while typing, so Escape has to close the
    // dialog from there too.
    strip.getOpenDialog()->getTextField()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    dispatchPendingMessages();
    EXPECT_EQ (strip.getOpenDialog(), nullptr);
    EXPECT_FALSE (w.presets().getChildFile ("Never.bwpreset").exists());
    w.editor->removeFromDesktop();
}

TEST (Presets, ADamagedPresetCanBeDeletedFromTheStrip)
{
    Window w;
    w.presets().createDirectory();
    const auto broken = w.presets().getChildFile ("Broken.bwpreset");
    ASSERT_TRUE (broken.replaceWithText ("not a preset"));
    // A load that fails on an existing file leaves a dialog open that offers to delete it. A
    // damaged preset cannot be loaded and then deleted as the current one, so this is the way to
    // remove it.
    EXPECT_FALSE (w.strip().loadUserPreset ("Broken"));
    auto* dialog = w.strip().getOpenDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->getMessage().contains ("Delete")) << dialog->getMessage();
    dialog->getButton (1)->triggerClick();
    dispatchPendingMessages();
    EXPECT_FALSE (broken.exists());
    EXPECT_EQ (PresetLibrary().names(), juce::StringArray());
}

TEST (Strip, MessagesShowBesideTheButtonsNotOverThem)
{
    Window w;
    auto& strip = w.strip();
    // Loading a preset that does not exist is a simple way to make the strip show a message, with
    // no file to prepare.
    EXPECT_FALSE (strip.loadUserPreset ("Nothing"));
    ASSERT_TRUE (strip.getMessage().isNotEmpty());
    // The message label is found by type and visibility. If several labels were visible, the last
    // one would be used.
    juce::Component* message = nullptr;
    for (auto* child : strip.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->isVisible())
            message = label;
    ASSERT_NE (message, nullptr);
    for (auto* child : strip.getChildren())
    {
        if (dynamic_cast<juce::Button*> (child) != nullptr)
        {
            EXPECT_FALSE (child->getBounds().intersects (message->getBounds())) << child->getName();
        }
    }
}

TEST (Strip, AMessageTooLongForTheStripIsShownWholeInADialog)
{
    // A short one fits beside the buttons and is all there is.
    {
        Window w;
        EXPECT_FALSE (w.strip().loadUserPreset ("Nothing"));
        EXPECT_TRUE (w.strip().getMessage().isNotEmpty());
        EXPECT_EQ (w.strip().getOpenDialog(), nullptr);
    }
    // A folder that cannot be made: the reason names it, which the strip cuts short; a
    // dialog has all of it, and OK closes it.
    ScopedConfigHome home (ScopedConfigHome::Home::blocked);
    MultibandProcessor processor { createPluginWindow };
    std::unique_ptr<qf::ScaledEditor> editor { dynamic_cast<qf::ScaledEditor*> (processor.createEditor()) };
    auto& strip = *dynamic_cast<SettingsStrip*> (editor->getStripContent());
    EXPECT_FALSE (strip.saveUserPreset ("Live Vocal"));
    const auto shown = strip.getMessage();
    ASSERT_TRUE (shown.startsWith ("Preset not saved: ")) << shown;
    auto* dialog = strip.getOpenDialog();
    ASSERT_NE (dialog, nullptr) << shown;
    const auto reason = shown.fromFirstOccurrenceOf (": ", false, false);
    EXPECT_TRUE (dialog->getMessage().containsIgnoreCase (reason)) << dialog->getMessage();
    EXPECT_TRUE (dialog->getMessage().contains (home.home.getFullPathName())) << dialog->getMessage();
    dialog->getButton (1)->triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (strip.getOpenDialog(), nullptr);
}

TEST (Compare, SwitchAndCopyThroughTheWindowLastBeyondIt)
{
    Window w;
    auto& strip = w.strip();
    setReal (w.processor, "ratio", 3.0f);
    strip.getSlotButton (1).triggerClick(); // B starts as a copy of A
    dispatchPendingMessages();
    EXPECT_TRUE (strip.getSlotButton (1).getToggleState());
    EXPECT_FLOAT_EQ (getReal (w.processor, "ratio"), 3.0f);

    // A now holds 3 and B holds 8, two values that show below which slot is active.
    setReal (w.processor, "ratio", 8.0f); // B's own setting
    strip.getSlotButton (0).triggerClick();
    dispatchPendingMessages();
    EXPECT_FLOAT_EQ (getReal (w.processor, "ratio"), 3.0f);
    EXPECT_TRUE (strip.getSlotButton (0).getToggleState());

    // Closing the window keeps both; the next window shows them.
    w.editor.reset (dynamic_cast<qf::ScaledEditor*> (w.processor.createEditor()));
    // The earlier strip reference went with the old editor, so the strip is fetched from the
    // window again from here on. B still has its 8 because the slots belong to the processor.
    w.strip().getSlotButton (1).triggerClick();
    dispatchPendingMessages();
    EXPECT_FLOAT_EQ (getReal (w.processor, "ratio"), 8.0f);

    // Copies B's 8 over A's 3 while B is active, so the result can only be seen after switching to
    // A.
    w.strip().getCopyButton (1).triggerClick(); // B to A
    dispatchPendingMessages();
    w.strip().getSlotButton (0).triggerClick();
    dispatchPendingMessages();
    EXPECT_FLOAT_EQ (getReal (w.processor, "ratio"), 8.0f);

    // The switch is one step: undo goes back to B, with A as it was.
    w.press (kUndo);
    EXPECT_EQ (w.processor.compareSlots().active(), CompareSlots::Slot::b);
    // The second undo takes back the copy, which gives A its 3 again; switching to A then shows
    // it.
    w.press (kUndo);
    w.strip().getSlotButton (0).triggerClick();
    dispatchPendingMessages();
    EXPECT_FLOAT_EQ (getReal (w.processor, "ratio"), 3.0f);
}

TEST (Strip, FitsBesideTheSizeButtonAtEverySize)
{
    Window w;
    for (const int percent : qf::ScaledEditor::kSizes)
    {
        w.editor->chooseSize (percent);
        auto& strip = w.strip();
        // The strip and the size button are both converted to the editor's coordinates, since
        // bounds from different parents or scales cannot be compared directly.
        const auto stripArea = w.editor->getLocalArea (&strip, strip.getLocalBounds());
        const auto button = w.editor->getLocalArea (&w.editor->getScaleButton(), w.editor->getScaleButton().getLocalBounds());
        EXPECT_LE (stripArea.getRight(), button.getX()) << percent;
        EXPECT_LE (stripArea.getBottom(), w.editor->stripHeight()) << percent;
        for (auto* child : strip.getChildren())
        {
            // Hidden children pass, because their bounds do not matter until they are shown.
            const bool inside = ! child->isVisible() || strip.getLocalBounds().contains (child->getBounds());
            EXPECT_TRUE (inside) << percent;
        }
        // Measured in the strip's own coordinates, so the preset button must keep at least 120
        // units of width for the name at each window size.
        EXPECT_GE (strip.getPresetButton().getWidth(), 120) << percent;
    }
}
} // namespace
