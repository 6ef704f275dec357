/*
 * Tests the custom look by recording what it draws instead of comparing images. The drawing
 * methods are called directly on a graphics object backed by a recording context, and the recorded
 * paths are checked for bounds and colour. Paths are identified by their index, so the drawing
 * order is part of what is tested. Operations pile up in the context, so a test that draws
 * repeatedly clears them in between.
 */
#include "RecordingContext.h"
#include "RectExpectations.h"
#include "Look.h"
#include "Palette.h"

#include <gtest/gtest.h>

namespace
{
// In pixels, for plain filled shapes. Stroked outlines get a wider tolerance at the place of use.
constexpr float kTolerance = 0.02f;

struct LookFixture : ::testing::Test
{
    // Declaration order matters: g is built on context, so context has to come first.
    qf::Look look;
    RecordingContext context;
    juce::Graphics g { context };

    std::vector<DrawOp> paths() const { return context.ofKind (DrawOp::Kind::path); }
};
} // namespace

TEST (Look, SetsTheFifteenColoursOfItsTable)
{
    const qf::Look look;
    // Several entries share a colour and differ only in alpha, such as the combo box arrow at ff
    // and its outline at 80. The comparison therefore uses the full ARGB value.
    const std::vector<std::pair<int, juce::uint32>> expected {
        { juce::Slider::textBoxTextColourId, 0xfff7ecd2 },
        { juce::Slider::textBoxOutlineColourId, 0x00000000 },
        { juce::Label::textColourId, 0xfff7ecd2 },
        { juce::ComboBox::backgroundColourId, 0xff181d2a },
        { juce::ComboBox::textColourId, 0xfff7ecd2 },
        { juce::ComboBox::outlineColourId, 0x8019f0d8 },
        { juce::ComboBox::arrowColourId, 0xff19f0d8 },
        { juce::PopupMenu::backgroundColourId, 0xff181d2a },
        { juce::PopupMenu::textColourId, 0xfff7ecd2 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x4c19f0d8 },
        { juce::TextButton::buttonColourId, 0xff181d2a },
        { juce::TextButton::buttonOnColourId, 0xff19f0d8 },
        { juce::TextButton::textColourOffId, 0xfff7ecd2 },
        { juce::TextButton::textColourOnId, 0xff10131c },
        { juce::ComboBox::buttonColourId, 0xff181d2a },
    };

    for (const auto& [id, argb] : expected)
        EXPECT_EQ (look.findColour (id).getARGB(), argb) << "colour id 0x" << juce::String::toHexString (id);
}

TEST_F (LookFixture, KnobOf104PixelsHasTheDocumentedRadii)
{
    juce::Slider slider;
    // Angles 0..2pi make the track a full circle and put position 0 at 12 o'clock.
    look.drawRotarySlider (g, 0, 0, 104, 104, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, slider);

    const auto ops = paths();
    // Must stop the test on failure, because the checks below index up to ops[8].
    ASSERT_EQ (ops.size(), 9u);
    expectRect (ops[0].bounds, { 9.0f, 12.5f, 86.0f, 86.0f }, kTolerance);             // shadow: R1 43 at (52, 55.5)
    EXPECT_TRUE (ops[0].isGradient());
    // The stroke adds half its width to the radius: 43 + 2.5 = 45.5, so the box starts at 52 -
    // 45.5 = 6.5 and is 91 wide.
    expectRect (ops[1].bounds, { 6.5f, 6.5f, 91.0f, 91.0f }, 0.1f);         // track: Rt 43, stroke 5
    EXPECT_EQ (ops[1].colour(), qf::kPanel.brighter (0.25f));
    // At position 0 the arc has no length, and what remains is at most a dot as wide as the
    // stroke. It sits at 12 o'clock on the track, at y 52 - 43 = 9.
    EXPECT_LT (ops[2].bounds.getWidth(), 5.01f);                            // value arc of zero length
    EXPECT_NEAR (ops[2].bounds.getCentreY(), 9.0f, 0.1f);
    expectRect (ops[3].bounds, { 17.0f, 17.0f, 70.0f, 70.0f }, kTolerance);            // body: R0 35
    expectRect (ops[4].bounds, { 20.85f, 20.85f, 62.3f, 62.3f }, kTolerance);          // cap: Ri 31.15
    // The needle is 3 wide around the centre at 52. It runs from 3 inside the cap's edge, 31.15 -
    // 3 = 28.15 from the centre, down to 12.575 from it, so it does not reach the middle.
    expectRect (ops[8].bounds, { 50.5f, 52.0f - 28.15f, 3.0f, 28.15f - 12.575f }, kTolerance); // needle
    EXPECT_EQ (ops[8].colour(), qf::kCream);
    EXPECT_EQ (ops[7].colour().getAlpha(), 0x73);
}

TEST_F (LookFixture, FullKnobArcCoversTheTrackInTheSlidersOwnFillColour)
{
    juce::Slider slider;
    // Position 1 sweeps the whole circle, so the arc must cover the same box as the track.
    look.drawRotarySlider (g, 0, 0, 104, 104, 1.0f, 0.0f, juce::MathConstants<float>::twoPi, slider);
    // No fill colour was set on this slider, so the look's cyan is used.
    EXPECT_EQ (paths()[2].colour(), qf::kCyan);
    expectRect (paths()[2].bounds, paths()[1].bounds, 0.1f);

    // Without this, index 2 would still find the arc of the first drawing.
    context.ops.clear();
    slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);
    look.drawRotarySlider (g, 0, 0, 104, 104, 1.0f, 0.0f, juce::MathConstants<float>::twoPi, slider);
    EXPECT_EQ (paths()[2].colour(), juce::Colours::red);
}

TEST_F (LookFixture, PowerButtonIconScalesWithTheButtonHeight)
{
    struct Case { int height; float cx, cy, radius; };
    // The radius follows the height, and the icon keeps 9 pixels to its left: 9 + 6.5 = 15.5 and 9
    // + 5 = 14. The centre lies half a pixel below the middle, 12.5 for a height of 24.
    for (const auto& c : { Case { 24, 15.5f, 12.5f, 6.5f }, Case { 20, 14.0f, 10.5f, 5.0f } })
    {
        context.ops.clear();
        juce::TextButton button ("BYPASS");
        button.setLookAndFeel (&look);
        // The property marks the button as a power button; its text alone would not.
        button.getProperties().set ("qfPower", true);
        button.setBounds (0, 0, 120, c.height);
        look.drawButtonText (g, button, false, false);

        const auto ops = paths();
        ASSERT_EQ (ops.size(), 2u);
        // Ring stroked 1.6 with round caps: a circle's left, right and bottom edges, 0.8 outside.
        EXPECT_NEAR (ops[0].bounds.getX(), c.cx - c.radius - 0.8f, 0.05f) << c.height;
        EXPECT_NEAR (ops[0].bounds.getRight(), c.cx + c.radius + 0.8f, 0.05f) << c.height;
        EXPECT_NEAR (ops[0].bounds.getBottom(), c.cy + c.radius + 0.8f, 0.05f) << c.height;
        EXPECT_EQ (ops[0].colour(), qf::kCyan);
        // The bar is as wide as the ring's line and sticks out 1.5 above the circle. At height 24
        // it runs from 4.5 to 12, just short of the centre at 12.5.
        expectRect (ops[1].bounds, { c.cx - 0.8f, c.cy - c.radius - 1.5f, 1.6f, c.radius + 1.0f }, 0.05f);

        const auto* text = context.findText ("BYPASS");
        ASSERT_NE (text, nullptr) << c.height;
        // The text must clear the icon. With a radius of 6.5 the ring ends at 22.8 and the text
        // may start at 25 at the earliest.
        EXPECT_GE (text->bounds.getX(), 2.0f * c.radius + 12.0f);
        button.setLookAndFeel (nullptr);
    }
}

TEST_F (LookFixture, PowerButtonIsWhiteWhenOn)
{
    juce::TextButton button ("BYPASS");
    button.getProperties().set ("qfPower", true);
    // Set on the button itself, so both icon and text have to take the colour from the button
    // rather than a fixed one.
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    button.setBounds (0, 0, 98, 24);
    button.setToggleState (true, juce::dontSendNotification);
    look.drawButtonText (g, button, false, false);

    EXPECT_EQ (paths()[0].colour(), juce::Colours::white);
    ASSERT_NE (context.findText ("BYPASS"), nullptr);
    EXPECT_EQ (context.findText ("BYPASS")->colour(), juce::Colours::white);
}

TEST_F (LookFixture, FlatButtonOutlineFollowsTheToggleState)
{
    struct Case { bool on; juce::uint32 outline; };
    // On uses white and off uses the cream of the text colour, both translucent.
    for (const auto& c : { Case { true, 0x59ffffff }, Case { false, 0x52f7ecd2 } })
    {
        context.ops.clear();
        juce::TextButton button;
        button.getProperties().set ("qfFlat", true);
        button.setBounds (0, 0, 80, 28);
        button.setToggleState (c.on, juce::dontSendNotification);
        look.drawButtonBackground (g, button, qf::kPanel, false, false);

        const auto ops = paths();
        ASSERT_EQ (ops.size(), 2u);
        expectRect (ops[0].bounds, { 0.75f, 0.75f, 78.5f, 26.5f }, kTolerance);
        EXPECT_EQ (ops[0].colour(), qf::kPanel);
        // The outline follows the body's edge, and its line reaches 0.35 further out: 0.75 - 0.35
        // = 0.4, and 78.5 + 0.7 = 79.2 wide.
        expectRect (ops[1].bounds, { 0.4f, 0.4f, 79.2f, 27.2f }, 0.05f); // outline, line 0.7
        EXPECT_EQ (ops[1].colour().getARGB(), c.outline);
    }
}

TEST_F (LookFixture, DefaultButtonHidesItsOutlineAndBrightensItsHighlightWhenOn)
{
    struct Case { bool on; juce::uint8 highlightAlpha; juce::uint8 outlineAlpha; };
    // When on, the outline is still drawn but fully transparent, so both states give four paths
    // and the indices stay valid.
    for (const auto& c : { Case { true, 0x38, 0x00 }, Case { false, 0x12, 0x80 } })
    {
        context.ops.clear();
        juce::TextButton button;
        button.setLookAndFeel (&look);
        button.setBounds (0, 0, 92, 28);
        button.setToggleState (c.on, juce::dontSendNotification);
        look.drawButtonBackground (g, button, qf::kPanel, false, false);

        const auto ops = paths();
        ASSERT_EQ (ops.size(), 4u);
        // The shadow is the body moved down by one pixel. The body is 26 high in a button of 28
        // and so leaves room for it.
        expectRect (ops[0].bounds, { 0.5f, 1.5f, 91.0f, 26.0f }, kTolerance);   // drop shadow
        EXPECT_EQ (ops[0].colour().getAlpha(), 0x61);
        expectRect (ops[1].bounds, { 0.5f, 0.5f, 91.0f, 26.0f }, kTolerance);   // body
        EXPECT_TRUE (ops[1].isGradient());
        EXPECT_EQ (ops[2].colour().getAlpha(), c.highlightAlpha);
        EXPECT_EQ (ops[3].colour().getAlpha(), c.outlineAlpha);
        // A line one pixel wide around the body adds 0.5 on each side, which takes 91 by 26 to 92
        // by 27.
        expectRect (ops[3].bounds, { 0.0f, 0.0f, 92.0f, 27.0f }, 0.05f);
        button.setLookAndFeel (nullptr);
    }
}

TEST_F (LookFixture, PressedDefaultButtonSinksHalfAPixelWithoutShadow)
{
    juce::TextButton button;
    button.setBounds (0, 0, 92, 28);
    // The last two arguments are highlighted and down, so this is a press without hover.
    look.drawButtonBackground (g, button, qf::kPanel, false, true);

    const auto ops = paths();
    ASSERT_EQ (ops.size(), 2u);
    // The shadow is gone, so the body is now the first path. Its top is at 1.0 instead of 0.5.
    expectRect (ops[0].bounds, { 0.5f, 1.0f, 91.0f, 26.0f }, kTolerance);
}

TEST_F (LookFixture, EmptyButtonsDrawEmptyBodies)
{
    for (const bool flat : { true, false })
    {
        context.ops.clear();
        juce::TextButton button;
        if (flat)
            button.getProperties().set ("qfFlat", true);
        // Insets taken from a size of zero could go negative, and this makes sure that no visible
        // body comes out of it.
        button.setBounds (0, 0, 0, 0);
        look.drawButtonBackground (g, button, qf::kPanel, true, false);

        for (const auto& op : paths())
            EXPECT_LE (op.bounds.getWidth(), 2.0f) << flat; // no more than an outline's width
    }
}

TEST_F (LookFixture, DisabledButtonHalvesItsBackgroundAlpha)
{
    juce::Component parent;
    juce::TextButton button;
    // The button itself is never disabled. A component counts as disabled when its parent is, and
    // the look has to respect that.
    parent.addAndMakeVisible (button);
    button.getProperties().set ("qfFlat", true);
    button.setBounds (0, 0, 80, 28);
    parent.setEnabled (false);
    look.drawButtonBackground (g, button, qf::kPanel, false, false);

    // Half of 255, rounded to 128.
    EXPECT_EQ (paths()[0].colour().getAlpha(), 0x80);
}

TEST_F (LookFixture, ComboArrowDimsWhenTheBoxOrAParentIsDisabled)
{
    juce::Component parent;
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    parent.addAndMakeVisible (box);

    struct Case { bool enabled; juce::uint8 alpha; };
    // The alphas are 230 and 51 of 255, or about 0.9 and 0.2.
    for (const auto& c : { Case { true, 0xe6 }, Case { false, 0x33 } })
    {
        context.ops.clear();
        parent.setEnabled (c.enabled);
        look.drawComboBox (g, 92, 26, false, 0, 0, 92, 26, box);

        const auto ops = paths();
        ASSERT_EQ (ops.size(), 3u);
        EXPECT_EQ (ops[0].colour(), qf::kPanel);
        EXPECT_EQ (ops[2].colour().getAlpha(), c.alpha);
        // The arrow is centred 15 pixels from the right edge of the 92 wide box.
        EXPECT_NEAR (ops[2].bounds.getCentreX(), 92.0f - 15.0f, 0.01f);
    }
    box.setLookAndFeel (nullptr);
}
