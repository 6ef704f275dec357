#include "RecordingContext.h"
#include "ViewsTestSupport.h"
#include "Fonts.h"
#include "Palette.h"
#include "MultibandEditor.h"

#include <gtest/gtest.h>

namespace
{
struct EditorLayout : ::testing::Test
{
    MultibandProcessor processor;
    std::unique_ptr<MultibandEditor> editor = MultibandEditor::create (processor);
};

TEST_F (EditorLayout, WindowAndItsPanels)
{
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 946, 782));
    EXPECT_EQ (editor->getToolkitFrame().getBounds(), juce::Rectangle<int> (23, 0, 814, 220));
    EXPECT_EQ (editor->getToolkitEditor().getBounds(), juce::Rectangle<int> (0, 0, 884, 220));
    EXPECT_EQ (editor->getGraph().getBounds(), juce::Rectangle<int> (0, 220, 884, 318));
    EXPECT_EQ (editor->getOutMeter().getBounds(), juce::Rectangle<int> (878, 206, 62, 332));

    // The frame clips the toolkit editor's own meter column away, but passes clicks on.
    EXPECT_TRUE (editor->getToolkitFrame().isParentOf (&editor->getToolkitEditor()));
    bool self = true, children = false;
    editor->getToolkitFrame().getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
}

TEST_F (EditorLayout, BandColumnsAreEqualFifthsOfTheGraph)
{
    auto& bands = editor->getBandControls();
    EXPECT_EQ (bands.getBounds(), juce::Rectangle<int> (0, 538, 884, 188));
    // Column centres 123.6, 282.8, 442, 601.2 and 760.4: three rows of knobs with their
    // values at their right, the band's focus box at its caption's right.
    const int centre[5] = { 124, 283, 442, 601, 760 };
    const auto inWindow = [this] (juce::Component& c) { return editor->getLocalArea (&c, c.getLocalBounds()); };
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ (inWindow (bands.getAttackKnob (k)), juce::Rectangle<int> (centre[k] - 57, 558, 114, 56)) << k;
        EXPECT_EQ (inWindow (bands.getReleaseKnob (k)), juce::Rectangle<int> (centre[k] - 57, 614, 114, 56)) << k;
        EXPECT_EQ (inWindow (bands.getRatioKnob (k)), juce::Rectangle<int> (centre[k] - 57, 670, 114, 56)) << k;
        EXPECT_EQ (inWindow (bands.getFocusBox (k)), juce::Rectangle<int> (centre[k] - 6, 540, 64, 18)) << k;
    }
}

TEST_F (EditorLayout, BandKnobsShowTheirParametersWithEditableBoxesBeside)
{
    auto& bands = editor->getBandControls();
    const float attack[5] = { 30.0f, 20.0f, 10.0f, 5.0f, 2.0f };
    const float release[5] = { 300.0f, 200.0f, 150.0f, 100.0f, 80.0f };
    for (int k = 0; k < 5; ++k)
    {
        const struct { juce::Slider& knob; int decimals; float value; } cases[] = {
            { bands.getAttackKnob (k), 1, attack[k] },
            { bands.getReleaseKnob (k), 0, release[k] },
            { bands.getRatioKnob (k), 1, 4.0f },
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ (c.knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
            EXPECT_EQ (c.knob.getTextBoxPosition(), juce::Slider::TextBoxRight);
            EXPECT_TRUE (c.knob.isTextBoxEditable());
            EXPECT_EQ (c.knob.getTextBoxWidth(), 58);
            EXPECT_EQ (c.knob.getTextBoxHeight(), 16);
            EXPECT_EQ (c.knob.getNumDecimalPlacesToDisplay(), c.decimals);
            EXPECT_NEAR (c.knob.getValue(), c.value, 1.0e-5);
            EXPECT_TRUE (c.knob.isVisible());
        }
        EXPECT_EQ (bands.getFocusBox (k).getText(), "Mid+Side") << k;
        EXPECT_EQ (bands.getFocusBox (k).getNumItems(), 3) << k;
    }
    EXPECT_EQ (bands.getAttackKnob (0).getTextFromValue (30.0), "30.0 ms");
    EXPECT_EQ (bands.getReleaseKnob (0).getTextFromValue (300.0), "300 ms");
    EXPECT_EQ (bands.getRatioKnob (0).getTextFromValue (2.5), "2.5");
    EXPECT_NEAR (bands.getAttackKnob (2).getMinimum(), 0.1, 1.0e-6);
    EXPECT_NEAR (bands.getAttackKnob (2).getMaximum(), 200.0, 1.0e-6);
    EXPECT_NEAR (bands.getReleaseKnob (2).getMinimum(), 10.0, 1.0e-6);
    EXPECT_NEAR (bands.getReleaseKnob (2).getMaximum(), 2000.0, 1.0e-6);
    EXPECT_NEAR (bands.getRatioKnob (2).getMinimum(), 1.5, 1.0e-6);
    EXPECT_NEAR (bands.getRatioKnob (2).getMaximum(), 10.0, 1.0e-6);

    // They are bound: turning one reaches its parameter.
    bands.getReleaseKnob (3).setValue (500.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (getReal (processor, "rel4"), 500.0f);
    bands.getAttackKnob (4).setValue (12.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (getReal (processor, "att5"), 12.5f);
    bands.getRatioKnob (1).setValue (6.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (getReal (processor, "ratio2"), 6.5f);
    bands.getFocusBox (2).setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (getReal (processor, "focus3"), 2.0f);
}

TEST_F (EditorLayout, HeaderHoldsStereoAndRatioLinkInTheCellsOfTheSwitches)
{
    auto& toolkit = editor->getToolkitEditor();
    const auto boundsOf = [&toolkit] (const char* id) -> juce::Rectangle<int> {
        auto* control = toolkit.findControl (id);
        if (control == nullptr)
            return {};
        return control->button != nullptr ? control->button->getBounds() : control->combo->getBounds();
    };
    // In the toolkit editor's pixels: Ratio Link above Link Thr beside Ratio; Stereo, a box
    // of its three modes, above Auto Release.
    EXPECT_EQ (boundsOf ("ratiolink"), juce::Rectangle<int> (300, 73, 92, 28));
    EXPECT_EQ (boundsOf ("link"), juce::Rectangle<int> (300, 134, 92, 28));
    EXPECT_EQ (boundsOf ("stereo"), juce::Rectangle<int> (404, 74, 92, 26));
    EXPECT_EQ (boundsOf ("auto"), juce::Rectangle<int> (404, 134, 92, 28));
    EXPECT_EQ (toolkit.findControl ("stereo")->combo->getNumItems(), 3);
    EXPECT_EQ (toolkit.getColumns(), 6);
}

TEST_F (EditorLayout, DryAtItsBottomSaysOffAsALevelDoes)
{
    juce::Slider* dry = nullptr;
    for (auto* control : editor->getToolkitEditor().getControls())
        if (control->paramId == "dry")
            dry = control->slider.get();
    ASSERT_NE (dry, nullptr);
    const struct { double value; const char* shown; } cases[] = { { -40.0, "OFF" }, { -39.9, "OFF" }, { -39.8, "-39.8 dB" }, { 0.0, "0.0 dB" } };
    for (const auto& c : cases)
        EXPECT_EQ (dry->getTextFromValue (c.value), c.shown) << c.value;
    // Typed, the word turns it off.
    dry->setValue (-6.0, juce::sendNotificationSync);
    EXPECT_NEAR (dry->getValueFromText ("off"), -40.0, 1.0e-6);
}

TEST_F (EditorLayout, RowCaptionsAndBandLabels)
{
    RecordingContext context;
    auto& bands = editor->getBandControls();
    {
        juce::Graphics g (context);
        g.setOrigin (bands.getPosition());
        bands.paint (g);
    }
    const juce::Colour label = qf::kCream.withAlpha ((juce::uint8) 0x99), unit = qf::kCream.withAlpha ((juce::uint8) 0x66);

    const struct { const char* text; float left, top, height; juce::Colour colour; } captions[] = {
        { "ATTACK", 14.0f, 574.0f, 12.0f, label },
        { "RELEASE", 14.0f, 630.0f, 12.0f, label },
        { "RATIO", 14.0f, 686.0f, 12.0f, label },
    };
    for (const auto& c : captions)
    {
        const auto* op = context.findText (c.text);
        ASSERT_NE (op, nullptr) << c.text;
        EXPECT_NEAR (op->bounds.getX(), c.left, 1.0f) << c.text;
        EXPECT_GT (op->bounds.getY(), c.top) << c.text;
        EXPECT_LT (op->bounds.getY(), c.top + c.height) << c.text;
        EXPECT_EQ (op->colour(), c.colour) << c.text;
    }

    // Both "ms" units, one under each of the time rows' captions; a ratio has none.
    std::vector<float> unitBaselines;
    for (const auto& op : context.texts())
        if (op.text == "ms")
        {
            EXPECT_EQ (op.colour(), unit);
            EXPECT_NEAR (op.bounds.getX(), 14.0f, 1.0f);
            unitBaselines.push_back (op.bounds.getY());
        }
    ASSERT_EQ (unitBaselines.size(), 2u);
    EXPECT_GT (unitBaselines[0], 586.0f);
    EXPECT_LT (unitBaselines[0], 597.0f);
    EXPECT_GT (unitBaselines[1], 642.0f);
    EXPECT_LT (unitBaselines[1], 653.0f);

    // Each ends 10 px left of its column's centre (124, 283, 442, 601 and 760), where its
    // focus box begins 4 px on. The labels share a baseline, so they come as one run of
    // glyphs from LOW's left edge to HIGH's right edge.
    const auto* captionsRun = context.findText ("LOW LO MID MID HI MID HIGH");
    ASSERT_NE (captionsRun, nullptr);
    const auto width = [&] (const char* text) { return qf::measureTextWidth (captionsRun->font, text); };
    EXPECT_NEAR (captionsRun->bounds.getX(), 114.0f - width ("LOW"), 1.0f);
    EXPECT_NEAR (captionsRun->lastGlyphX + width ("H"), 750.0f, 1.0f);
    EXPECT_GT (captionsRun->bounds.getY(), 540.0f);
    EXPECT_LT (captionsRun->bounds.getY(), 558.0f);
    EXPECT_EQ (captionsRun->colour(), label);
    EXPECT_FLOAT_EQ (captionsRun->font.getHeight(), 11.0f);
    EXPECT_TRUE (captionsRun->font.isBold());
}
} // namespace
