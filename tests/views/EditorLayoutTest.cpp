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

TEST_F (EditorLayout, KnobColumnsAreEqualFifthsOfTheGraph)
{
    // Column centres 123.6, 282.8, 442, 601.2 and 760.4.
    const int left[5] = { 92, 251, 410, 569, 728 };
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ (editor->getAttackKnob (k).getBounds(), juce::Rectangle<int> (left[k], 558, 64, 78)) << k;
        EXPECT_EQ (editor->getReleaseKnob (k).getBounds(), juce::Rectangle<int> (left[k], 636, 64, 78)) << k;
    }
}

TEST_F (EditorLayout, KnobsShowTheirParametersWithEditableBoxesBelow)
{
    const float attack[5] = { 30.0f, 20.0f, 10.0f, 5.0f, 2.0f };
    const float release[5] = { 300.0f, 200.0f, 150.0f, 100.0f, 80.0f };
    for (int k = 0; k < 5; ++k)
    {
        const struct { juce::Slider& knob; int decimals; float value; } cases[] = {
            { editor->getAttackKnob (k), 1, attack[k] },
            { editor->getReleaseKnob (k), 0, release[k] },
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ (c.knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
            EXPECT_EQ (c.knob.getTextBoxPosition(), juce::Slider::TextBoxBelow);
            EXPECT_TRUE (c.knob.isTextBoxEditable());
            EXPECT_EQ (c.knob.getTextBoxWidth(), 58);
            EXPECT_EQ (c.knob.getTextBoxHeight(), 16);
            EXPECT_EQ (c.knob.getNumDecimalPlacesToDisplay(), c.decimals);
            EXPECT_NEAR (c.knob.getValue(), c.value, 1.0e-5);
            EXPECT_TRUE (c.knob.isVisible());
        }
    }
    EXPECT_EQ (editor->getAttackKnob (0).getTextFromValue (30.0), "30.0 ms");
    EXPECT_EQ (editor->getReleaseKnob (0).getTextFromValue (300.0), "300 ms");
    EXPECT_NEAR (editor->getAttackKnob (2).getMinimum(), 0.1, 1.0e-6);
    EXPECT_NEAR (editor->getAttackKnob (2).getMaximum(), 200.0, 1.0e-6);
    EXPECT_NEAR (editor->getReleaseKnob (2).getMinimum(), 10.0, 1.0e-6);
    EXPECT_NEAR (editor->getReleaseKnob (2).getMaximum(), 2000.0, 1.0e-6);

    // The knobs are bound: turning one reaches its parameter.
    editor->getReleaseKnob (3).setValue (500.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (getReal (processor, "rel4"), 500.0f);
    editor->getAttackKnob (4).setValue (12.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (getReal (processor, "att5"), 12.5f);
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
    {
        juce::Graphics g (context);
        editor->paint (g);
    }
    const juce::Colour label = qf::kCream.withAlpha ((juce::uint8) 0x99), unit = qf::kCream.withAlpha ((juce::uint8) 0x66);

    const struct { const char* text; float left, top, height; juce::Colour colour; } captions[] = {
        { "ATTACK", 14.0f, 574.0f, 12.0f, label },
        { "RELEASE", 14.0f, 652.0f, 12.0f, label },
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

    // Both "ms" units, one under each caption.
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
    EXPECT_GT (unitBaselines[1], 664.0f);
    EXPECT_LT (unitBaselines[1], 675.0f);

    // Each centred in (round (cx) - 50, 541, 100, 14), at 124, 283, 442, 601 and 760. The
    // labels share a baseline, so they come as one run of glyphs from LOW's left edge to
    // HIGH's right edge.
    const auto* bands = context.findText ("LOW LO MID MID HI MID HIGH");
    ASSERT_NE (bands, nullptr);
    const auto width = [&] (const char* text) { return qf::measureTextWidth (bands->font, text); };
    EXPECT_NEAR (bands->bounds.getX(), 124.0f - width ("LOW") / 2.0f, 1.0f);
    EXPECT_NEAR (bands->lastGlyphX + width ("H"), 760.0f + width ("HIGH") / 2.0f, 1.0f);
    EXPECT_GT (bands->bounds.getY(), 541.0f);
    EXPECT_LT (bands->bounds.getY(), 555.0f);
    EXPECT_EQ (bands->colour(), label);
    EXPECT_FLOAT_EQ (bands->font.getHeight(), 11.0f);
    EXPECT_TRUE (bands->font.isBold());
}
} // namespace
