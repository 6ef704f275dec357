#include "FixtureProcessor.h"
#include "RecordingContext.h"
#include "RectExpectations.h"
#include "Fonts.h"
#include "Palette.h"

#include <gtest/gtest.h>

namespace
{
juce::Image testLogo()
{
    return juce::Image (juce::Image::ARGB, 360, 360, true);
}

struct EditorPaint : ::testing::Test
{
    FixtureProcessor processor;
    RecordingContext context;

    void paint (qf::Editor& editor)
    {
        juce::Graphics g (context);
        editor.paint (g);
    }

    std::vector<DrawOp> withColour (juce::Colour colour) const
    {
        std::vector<DrawOp> found;
        for (const auto& op : context.ops)
            if (! op.isGradient() && op.colour() == colour && op.kind != DrawOp::Kind::text)
                found.push_back (op);
        return found;
    }
};
} // namespace

TEST_F (EditorPaint, LatencyReadoutNamesTheProcessorsLatency)
{
    struct Case { int samples; double rate; const char* text; };
    const Case cases[] {
        { 0, 44100.0, "ZERO LATENCY" },
        { 128, 44100.0, "LATENCY 2.9 ms" },
        { 440, 44100.0, "LATENCY 10.0 ms" },
        { 441, 44100.0, "LATENCY 10 ms" },
        { 64, 0.0, "LATENCY 0.0 ms" },
    };

    const auto editor = makeEditor (processor, { "gain" });
    for (const auto& c : cases)
    {
        context.ops.clear();
        processor.setRateAndBufferSizeDetails (c.rate, 512);
        processor.setLatencySamples (c.samples);
        paint (*editor);

        EXPECT_EQ (editor->getShownLatency(), c.samples);
        const auto* readout = context.findText (c.text);
        ASSERT_NE (readout, nullptr) << c.text;
        EXPECT_EQ (readout->colour().getARGB(), 0x73f7ecd2u);
        EXPECT_FLOAT_EQ (readout->font.getHeight(), 10.5f);
        EXPECT_TRUE (readout->font.isBold());
    }
}

TEST_F (EditorPaint, ReadoutFollowsTheTitle)
{
    const auto editor = makeEditor (processor, { "gain" });
    paint (*editor);

    const auto* title = context.findText ("Fixture");
    ASSERT_NE (title, nullptr);
    EXPECT_EQ (title->colour(), qf::kCyan);
    EXPECT_FLOAT_EQ (title->font.getHeight(), 22.0f);
    EXPECT_NEAR (title->bounds.getX(), 198.0f, 1.5f);

    const auto titleWidth = juce::roundToInt (qf::measureTextWidth (qf::makeFont (22.0f, true), "Fixture"));
    const auto* readout = context.findText ("ZERO LATENCY");
    ASSERT_NE (readout, nullptr);
    EXPECT_NEAR (readout->bounds.getX(), (float) (190 + titleWidth + 22), 1.5f);
    EXPECT_GT (readout->bounds.getY(), 15.0f); // baseline inside the 15..29 box
    EXPECT_LT (readout->bounds.getY(), 29.0f);
}

TEST_F (EditorPaint, LogoFillsTheLeftColumnCentred)
{
    struct Case { int width, height; juce::Rectangle<float> logo; };
    const Case cases[] {
        { 780, 220, { 12.0f, 27.0f, 166.0f, 166.0f } },
        { 150, 220, { 12.0f, 47.0f, 126.0f, 126.0f } }, // narrower than the column
    };

    for (const auto& c : cases)
    {
        context.ops.clear();
        EditorOptions options;
        options.logo = testLogo();
        const auto editor = makeEditor (processor, { "!power", "gain", "~link", "auto", "mix", "thr1" }, options);
        editor->setSize (c.width, c.height);
        paint (*editor);

        const auto images = context.ofKind (DrawOp::Kind::image);
        ASSERT_EQ (images.size(), 1u);
        expectRect (images[0].bounds, c.logo, 0.01f);
    }
}

TEST_F (EditorPaint, NullLogoDrawsNoImage)
{
    const auto editor = makeEditor (processor, { "gain" });
    paint (*editor);
    EXPECT_TRUE (context.ofKind (DrawOp::Kind::image).empty());
    ASSERT_FALSE (context.ops.empty());
    EXPECT_EQ (context.ops[0].colour(), qf::kBg); // the background comes first
}

TEST_F (EditorPaint, SectionHeaderIsUpperCaseWithARuleBelow)
{
    const auto editor = makeEditor (processor, { "gain", "#Dynamics", "mix" });
    paint (*editor);

    const auto* header = context.findText ("DYNAMICS");
    ASSERT_NE (header, nullptr);
    EXPECT_EQ (header->colour(), qf::kCyan);
    EXPECT_NEAR (header->bounds.getX(), 196.0f, 1.5f);

    const auto rules = withColour (qf::kCyan.withAlpha ((juce::uint8) 0x59));
    ASSERT_EQ (rules.size(), 1u);
    EXPECT_EQ (rules[0].kind, DrawOp::Kind::rect);
    expectRect (rules[0].bounds, { 196.0f, 136.0f + 71.0f, 2.0f * 104.0f - 12.0f, 1.0f }, 0.01f);
}

TEST_F (EditorPaint, GroupFrameTakesATabOnlyForAKnobFollowedByButtons)
{
    struct Case { juce::StringArray spec; bool tab; };
    const Case cases[] {
        { { "[gain", "~link", "auto]" }, true },
        { { "[gain", "mix]", "auto" }, false },
        { { "[gain", "quad]", "auto" }, false },
        { { "[~link", "auto]", "gain" }, false },
    };

    for (const auto& c : cases)
    {
        context.ops.clear();
        const auto editor = makeEditor (processor, c.spec);
        paint (*editor);

        const auto fills = withColour (qf::kCyan.withAlpha ((juce::uint8) 0x08));
        const auto strokes = withColour (qf::kCyan.withAlpha ((juce::uint8) 0x2e));
        ASSERT_EQ (fills.size(), 1u) << c.spec.joinIntoString (" ");
        ASSERT_EQ (strokes.size(), 1u);

        const auto& frame = fills[0].path;
        const auto right = 193.0f + (float) editor->getControls()[editor->getGroups()[0].second]->x + 98.0f;
        expectRect (frame.getBounds(), { 193.0f, 47.0f, right - 193.0f, 132.0f }, 0.05f);
        // Beyond the knob's cell the tab runs from 46 above to 26 below the knob's centre (y = 118).
        EXPECT_EQ (frame.contains (right - 20.0f, 60.0f), ! c.tab) << c.spec.joinIntoString (" ");
        EXPECT_TRUE (frame.contains (right - 20.0f, 100.0f));
        EXPECT_EQ (frame.contains (right - 20.0f, 160.0f), ! c.tab);
        EXPECT_TRUE (frame.contains (250.0f, 60.0f));
    }
}

TEST_F (EditorPaint, FeedMeterBarAndTexts)
{
    struct Case { float feed; std::function<juce::String()> feedText; float barHeight; const char* value; const char* caption; };
    const Case cases[] {
        { 12.0f, {}, 64.0f, "-12.0 dB", "GR" },
        { 30.0f, {}, 128.0f, "-30.0 dB", "GR" },
        { 0.0f, {}, 0.0f, "0.0 dB", "GR" },
        { 6.0f, [] { return juce::String ("1.5 x\nRATIO"); }, 32.0f, "1.5 x", "RATIO" },
        { 6.0f, [] { return juce::String ("only"); }, 32.0f, "only", "GR" },
    };

    for (const auto& c : cases)
    {
        context.ops.clear();
        EditorOptions options;
        options.feed = [&c] { return c.feed; };
        options.feedText = c.feedText;
        const auto editor = makeEditor (processor, { "!power", "gain", "~link", "auto", "mix", "thr1" }, options);
        editor->advanceRefresh();
        paint (*editor);

        const auto panels = withColour (qf::kPanel);
        ASSERT_FALSE (panels.empty());
        expectRect (panels.back().bounds, { 734.0f, 66.0f, 22.0f, 128.0f }, 0.01f);

        const auto bars = withColour (qf::kCyan);
        ASSERT_EQ (bars.size(), 1u) << c.value;
        EXPECT_NEAR (bars[0].bounds.getHeight(), c.barHeight, 0.01f) << c.value;
        EXPECT_NEAR (bars[0].bounds.getY(), 66.0f, 0.01f);

        const auto* value = context.findText (c.value);
        const auto* caption = context.findText (c.caption);
        ASSERT_NE (value, nullptr) << c.value;
        ASSERT_NE (caption, nullptr) << c.caption;
        EXPECT_EQ (value->colour(), qf::kCream);
        EXPECT_FLOAT_EQ (value->font.getHeight(), 12.0f);
        EXPECT_GT (value->bounds.getY(), 48.0f); // baselines inside their 16 px boxes
        EXPECT_LT (value->bounds.getY(), 64.0f);
        EXPECT_GT (caption->bounds.getY(), 196.0f);
        EXPECT_LT (caption->bounds.getY(), 212.0f);
        EXPECT_GE (value->bounds.getX(), 710.0f); // centred in the 70 px box at x = 710
        EXPECT_LT (value->bounds.getX(), 745.0f);
    }
}
