/*
 * Covers presses on knobs that are dormant or bypassed, where the editor takes the press instead
 * of the knob. A press is sent straight to the editor's mouseDown, and the test then looks at the
 * control's state, its opacity and the logged parameter events. Hit-testing is checked separately,
 * since a direct call does not go through it. The event log is cleared after setup, so it holds
 * only what the press caused.
 */
#include "FixtureProcessor.h"

#include <gtest/gtest.h>

namespace
{
struct Pointer : ::testing::Test
{
    FixtureProcessor processor;
    // Has to come after processor, which it is built on.
    GestureLog log { processor, 2 };

    static void pressAt (qf::Editor& editor, juce::Point<int> where)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto position = where.toFloat();
        const auto now = juce::Time::getCurrentTime();
        // The position is relative to the editor, which is passed both as the event's component
        // and as its origin. No conversion takes place, so callers must give editor coordinates.
        const juce::MouseEvent event (source, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                      juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &editor,
                                      &editor, now, position, now, 1, false);
        editor.mouseDown (event);
    }

    // Hit-testing only finds visible components.
    static std::unique_ptr<qf::Editor> shownEditor (FixtureProcessor& processor, const juce::StringArray& spec)
    {
        auto editor = makeEditor (processor, spec);
        editor->setVisible (true);
        return editor;
    }

    static juce::Point<int> centreOf (const qf::Editor::Control& control)
    {
        // Works only for controls with a slider; a plain button or choice box has none to measure.
        return control.slider->getBounds().getCentre();
    }
};
} // namespace

TEST_F (Pointer, PressOnADormantKnobOnlyWakesIt)
{
    // A value other than the default, so that a press that reset or moved the knob would show.
    processor.set ("gain", 6.0f);
    const auto editor = shownEditor (processor, { "?gain", "mix" });
    auto& control = *editor->getControls()[0];
    const auto centre = centreOf (control);

    // Presses reach the editor, not the knob.
    EXPECT_EQ (editor->getComponentAt (centre), editor.get());
    // Knob and label are dimmed by different amounts while dormant.
    EXPECT_NEAR (control.slider->getAlpha(), 0.38f, 0.005f);
    EXPECT_NEAR (control.label.getAlpha(), 0.55f, 0.005f);

    log.events.clear();
    pressAt (*editor, centre);

    EXPECT_FALSE (control.dormant);
    EXPECT_FLOAT_EQ (control.slider->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (control.label.getAlpha(), 1.0f);
    // Waking is purely visual: no gesture may reach the host, or it could record automation.
    EXPECT_TRUE (log.events.isEmpty());
    EXPECT_FLOAT_EQ (processor.get ("gain"), 6.0f);
    // The slider has child components of its own, so a hit on one of them counts as reaching the
    // knob too.
    EXPECT_TRUE (editor->getComponentAt (centre)->isParentOf (control.slider.get())
                 || editor->getComponentAt (centre) == control.slider.get());
}

TEST_F (Pointer, PressOnABypassedKnobReleasesTheBypassInOneGesture)
{
    processor.set ("byp", 1.0f);
    processor.set ("gain", 6.0f);
    const auto editor = shownEditor (processor, { "gain>byp" });
    auto& control = *editor->getControls()[0];
    EXPECT_EQ (editor->getComponentAt (centreOf (control)), editor.get());

    log.events.clear();
    pressAt (*editor, centreOf (control));

    // The exact list rules out a second gesture and a change to gain. The logged 0.00 is the first
    // choice, Active.
    EXPECT_EQ (log.events, (juce::StringArray { "begin byp", "set byp 0.00", "end byp" }));
    EXPECT_FLOAT_EQ (processor.get ("gain"), 6.0f);
    EXPECT_FLOAT_EQ (control.slider->getAlpha(), 1.0f);
    EXPECT_NE (editor->getComponentAt (centreOf (control)), editor.get());
}

TEST_F (Pointer, DormantAndBypassedKnobWakesFirstAndKeepsItsBypass)
{
    processor.set ("byp", 1.0f);
    const auto editor = shownEditor (processor, { "?gain>byp" });
    auto& control = *editor->getControls()[0];

    log.events.clear();
    pressAt (*editor, centreOf (control));

    EXPECT_TRUE (log.events.isEmpty());
    EXPECT_FALSE (control.dormant);
    // Full opacity although the bypass is still on: waking does not apply the bypass dimming by
    // itself.
    EXPECT_FLOAT_EQ (control.slider->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (processor.get ("byp"), 1.0f);

    // The next bypass refresh dims it and lets presses through again.
    processor.set ("gain", 3.0f);
    // Changing gain alone is enough to bring the refresh. The value 0.35 is the bypass dimming,
    // not the 0.38 of a dormant knob.
    EXPECT_NEAR (control.slider->getAlpha(), 0.35f, 0.005f);
    EXPECT_EQ (editor->getComponentAt (centreOf (control)), editor.get());
}

TEST_F (Pointer, PressesElsewhereDoNothing)
{
    processor.set ("byp", 1.0f);
    const auto editor = shownEditor (processor, { "?gain", "mix>byp" });
    // The points lie left of the grid, above it, on the meter and at the dormant knob's corner.
    // JUCE's bottom right is one past the last pixel, so that corner just misses the knob.
    const juce::Point<int> places[] { { 50, 50 }, { 300, 20 }, editor->getFeedMeterArea().getCentre(),
                                      editor->getControls()[0]->slider->getBounds().getBottomRight() };

    log.events.clear();
    for (const auto& place : places)
        pressAt (*editor, place);

    EXPECT_TRUE (log.events.isEmpty());
    // The near miss at the corner must not wake the knob either.
    EXPECT_TRUE (editor->getControls()[0]->dormant);
}
