// The window's controls of the stereo mode and of each band's own ratio: what each mode
// leaves unheard is dimmed and says when it acts, and the window's Ratio Link switch hands
// each band the shared ratio as it goes to Per band, as one undo step.
#include "ViewsTestSupport.h"
#include "MultibandEditor.h"
#include "ValueDisplay.h"

#include <gtest/gtest.h>

namespace
{
struct StereoAndRatioLink : ::testing::Test
{
    MultibandProcessor processor;
    std::unique_ptr<MultibandEditor> editor = MultibandEditor::create (processor);
    BandControls& bands = editor->getBandControls();
    qf::EditorControl& headerRatio = *editor->getToolkitEditor().findControl ("ratio");
    juce::TextButton& ratioLinkButton = *editor->getToolkitEditor().findControl ("ratiolink")->button;

    float bandRatio (int band) { return getReal (processor, "ratio" + juce::String (band + 1)); }
};

TEST_F (StereoAndRatioLink, EachModeDimsWhatItLeavesUnheard)
{
    const struct
    {
        float stereo, ratioLink;
        bool focusActs, bandRatiosAct;
    } cases[] = {
        { 0.0f, 0.0f, false, false }, // Linked, Shared: the defaults
        { 1.0f, 0.0f, false, false }, // Unlinked
        { 2.0f, 0.0f, true, false },  // Mid/Side
        { 2.0f, 1.0f, true, true },   // Mid/Side, Per band
        { 0.0f, 1.0f, false, true },  // Linked, Per band
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stereo) + " " + juce::String (c.ratioLink));
        // As a host or a preset sets them.
        setReal (processor, "stereo", c.stereo);
        setReal (processor, "ratiolink", c.ratioLink);
        const auto alpha = [] (bool acts) { return acts ? 1.0f : qf::kInactiveAlpha; };
        for (int k = 0; k < 5; ++k)
        {
            auto& focus = bands.getFocusBox (k);
            auto& ratio = bands.getRatioKnob (k);
            EXPECT_FLOAT_EQ (focus.getAlpha(), alpha (c.focusActs)) << k;
            EXPECT_FLOAT_EQ (ratio.getAlpha(), alpha (c.bandRatiosAct)) << k;
            EXPECT_EQ (focus.getTooltip().endsWith ("(acts in Mid/Side only)"), ! c.focusActs) << focus.getTooltip();
            EXPECT_EQ (ratio.getTooltip().endsWith ("(acts with Ratio Link at Per band)"), ! c.bandRatiosAct) << ratio.getTooltip();
            // Dimmed, each still works, so it can be set before its mode is chosen.
            EXPECT_TRUE (focus.isEnabled() && ratio.isEnabled()) << k;
        }
        EXPECT_FLOAT_EQ (headerRatio.slider->getAlpha(), alpha (! c.bandRatiosAct));
        EXPECT_FLOAT_EQ (headerRatio.label.getAlpha(), alpha (! c.bandRatiosAct));
        EXPECT_EQ (headerRatio.slider->getTooltip().endsWith ("(acts with Ratio Link at Shared)"), c.bandRatiosAct)
            << headerRatio.slider->getTooltip();
    }
}

TEST_F (StereoAndRatioLink, NewControlsNameTheirParameterAndValue)
{
    setReal (processor, "stereo", 2.0f);
    setReal (processor, "ratiolink", 1.0f);
    setReal (processor, "focus2", 2.0f);
    setReal (processor, "ratio4", 6.5f);
    EXPECT_EQ (bands.getFocusBox (1).getTooltip(), "LoMid Focus: Side");
    EXPECT_EQ (bands.getRatioKnob (3).getTooltip(), "HiMid Ratio: 6.5");
    EXPECT_EQ (editor->getToolkitEditor().findControl ("stereo")->combo->getTooltip(), "Stereo: Mid/Side");
    EXPECT_EQ (ratioLinkButton.getTooltip(), "Ratio Link: Per band");
    EXPECT_EQ (ratioLinkButton.getButtonText(), "Per band");
}

TEST_F (StereoAndRatioLink, SwitchedToPerBandEachBandStartsAtTheSharedRatioAsOneStep)
{
    setReal (processor, "ratio", 2.5f);
    setReal (processor, "ratio1", 2.5f); // already there: no gesture for it
    setReal (processor, "ratio3", 7.0f);
    GestureLog log (processor, 1);

    ratioLinkButton.onClick();
    const float before[5] = { 2.5f, 4.0f, 7.0f, 4.0f, 4.0f };
    for (int k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ (bandRatio (k), 2.5f) << k;
    EXPECT_FLOAT_EQ (getReal (processor, "ratiolink"), 1.0f);
    // The bands' ratios first, one host gesture each, then the switch.
    juce::StringArray expected;
    for (const auto* id : { "ratio2", "ratio3", "ratio4", "ratio5" })
        expected.addArray ({ juce::String ("begin ") + id, juce::String ("set ") + id + " 2.5", juce::String ("end ") + id });
    expected.addArray ({ "begin ratiolink", "set ratiolink 1.0", "end ratiolink" });
    EXPECT_EQ (log.events, expected);

    // One undo takes all of it back, one redo brings it again.
    auto& history = processor.editHistory();
    ASSERT_TRUE (history.undo());
    EXPECT_FALSE (history.canUndo());
    EXPECT_FLOAT_EQ (getReal (processor, "ratiolink"), 0.0f);
    for (int k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ (bandRatio (k), before[k]) << k;
    ASSERT_TRUE (history.redo());
    EXPECT_FLOAT_EQ (getReal (processor, "ratiolink"), 1.0f);
    for (int k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ (bandRatio (k), 2.5f) << k;

    // Back to Shared, the switch moves alone: the bands keep their own ratios for next time.
    bands.getRatioKnob (4).setValue (9.0, juce::sendNotificationSync);
    log.events.clear();
    ratioLinkButton.onClick();
    EXPECT_FLOAT_EQ (getReal (processor, "ratiolink"), 0.0f);
    EXPECT_EQ (log.events, (juce::StringArray { "begin ratiolink", "set ratiolink 0.0", "end ratiolink" }));
    EXPECT_FLOAT_EQ (bandRatio (4), 9.0f);
    ASSERT_TRUE (history.undo());
    EXPECT_FLOAT_EQ (getReal (processor, "ratiolink"), 1.0f);
    EXPECT_FLOAT_EQ (bandRatio (4), 9.0f);
}

TEST_F (StereoAndRatioLink, AHostOrAStateSettingTheSwitchCopiesNothing)
{
    setReal (processor, "ratio", 2.0f);
    setReal (processor, "ratio2", 8.0f);
    // As a host's automation sets it, then as a saved state brings it.
    setReal (processor, "ratiolink", 1.0f);
    EXPECT_FLOAT_EQ (bandRatio (1), 8.0f);
    EXPECT_FLOAT_EQ (bandRatio (0), 4.0f);
    EXPECT_FALSE (processor.editHistory().canUndo());

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    MultibandProcessor other;
    const std::unique_ptr<MultibandEditor> otherEditor = MultibandEditor::create (other);
    setReal (other, "ratiolink", 0.0f);
    other.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (getReal (other, "ratiolink"), 1.0f);
    EXPECT_FLOAT_EQ (getReal (other, "ratio2"), 8.0f);
    EXPECT_FLOAT_EQ (getReal (other, "ratio1"), 4.0f);
}
} // namespace
