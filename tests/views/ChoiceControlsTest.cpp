// What the window's toolkit gives a choice made from a table entry: a switch its button, as
// the window's are; a choice of more values a box that lists them, or a button that
// cycles through three. The choices of more values are of a later release's table.
#include "Editor.h"
#include "GestureLog.h"
#include "SyntheticParameters.h"
#include "SyntheticProcessor.h"

#include <gtest/gtest.h>

namespace
{
enum class Control
{
    button,
    box
};

const qf::EditorControl& controlOf (const qf::Editor& editor, const juce::String& id)
{
    for (const auto* control : editor.getControls())
        if (control->paramId == id)
            return *control;
    throw std::runtime_error (("no control for " + id).toStdString());
}
} // namespace

TEST (ChoiceControls, ShowEveryValueAndPickOrCycleThemAsOneGesture)
{
    auto parameters = synthetic::membersOf (synthetic::kChoices);
    parameters.push_back (params::member (params::kAutoRelease));
    SyntheticProcessor processor (parameters);
    GestureLog log (processor, 1);

    const struct
    {
        const char* entry;
        const char* id;
        Control control;
        juce::StringArray shown; // the box's items, or the button's texts as it is clicked from the default
    } cases[] = {
        { "auto", "auto", Control::button, { "Off", "On", "Off" } },
        { "way", "way", Control::box, { "Linked", "Mid/Side", "Unlinked" } },
        { "~way", "way", Control::button, { "Mid/Side", "Unlinked", "Linked", "Mid/Side" } },
        { "shape2", "shape2", Control::box, { "Soft", "Firm", "Hard", "Wall" } },
        { "~octave", "octave", Control::box, { "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entry);
        // Named, not a temporary: a reference returned beside a temporary argument is
        // taken for a dangling one (GCC 14).
        const juce::String id (c.id);
        auto& parameter = *processor.state.getParameter (id);
        parameter.setValueNotifyingHost (parameter.getDefaultValue());
        qf::Editor editor (processor, processor.state, { c.entry }, "Synthetic", "GR", [] { return 0.0f; }, 24.0f, {}, 0, 0, {});
        const auto& control = controlOf (editor, id);
        const auto value = [&] { return juce::roundToInt (parameter.convertFrom0to1 (parameter.getValue())); };
        log.events.clear();

        if (c.control == Control::button)
        {
            ASSERT_NE (control.button, nullptr);
            ASSERT_EQ (control.combo, nullptr);
            for (int step = 0; step < c.shown.size(); ++step)
            {
                EXPECT_EQ (control.button->getButtonText(), c.shown[step]) << step;
                if (step + 1 < c.shown.size())
                    control.button->onClick();
            }
            EXPECT_EQ (log.events.size(), 3 * (c.shown.size() - 1)) << log.events.joinIntoString (", ");
            continue;
        }

        ASSERT_NE (control.combo, nullptr);
        ASSERT_EQ (control.button, nullptr);
        auto& box = *control.combo;
        ASSERT_EQ (box.getNumItems(), c.shown.size());
        for (int item = 0; item < c.shown.size(); ++item)
            EXPECT_EQ (box.getItemText (item), c.shown[item]);
        EXPECT_EQ (box.getText(), c.shown[value()]) << "at its default";

        // Picking another value sets it, as one gesture the host records.
        const int picked = (value() + 1) % c.shown.size();
        box.setSelectedItemIndex (picked, juce::sendNotificationSync);
        EXPECT_EQ (value(), picked);
        juce::StringArray gesture;
        gesture.add ("begin " + id);
        gesture.add ("set " + id + " " + juce::String ((float) picked, 1));
        gesture.add ("end " + id);
        EXPECT_EQ (log.events, gesture);
        // And it follows a change made elsewhere.
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (1.0f));
        EXPECT_EQ (box.getText(), c.shown[1]);
    }
}
