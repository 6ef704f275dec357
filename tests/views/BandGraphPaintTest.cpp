#include "RecordingContext.h"
#include "ViewsTestSupport.h"
#include "Fonts.h"
#include "Palette.h"
#include "FactoryPresets.h"
#include "MultibandGraph.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour kOrange { 0xffff9f43 }, kButtonGrey { 0xff303540 }, kTrack { 0xff0c0f16 };

juce::Colour alpha (juce::Colour c, int byte) { return c.withAlpha ((juce::uint8) byte); }

// Band edges in x for the 780 x 318 graph (plotW 714) with the crossovers at 160, 800,
// 4000 and 11000 Hz; the plot's bottom is at 288.
constexpr float kEdgeX[6] = { 44.0f, 227.815f, 404.543f, 581.272f, 692.353f, 758.0f };
constexpr float kBottom = 288.0f;

float centreX (int band) { return (kEdgeX[band] + kEdgeX[band + 1]) / 2.0f; }

void expectBox (juce::Rectangle<float> actual, float x, float y, float w, float h)
{
    EXPECT_NEAR (actual.getX(), x, 0.01f);
    EXPECT_NEAR (actual.getY(), y, 0.01f);
    EXPECT_NEAR (actual.getWidth(), w, 0.01f);
    EXPECT_NEAR (actual.getHeight(), h, 0.01f);
}

float textCentreX (const DrawOp& op)
{
    return (op.bounds.getX() + op.lastGlyphX + qf::measureTextWidth (op.font, juce::String::charToString (op.lastChar))) / 2.0f;
}

struct BandGraphPaint : ::testing::Test
{
    MultibandProcessor processor;
    MultibandGraph graph { processor, processor.published() };
    RecordingContext context;

    BandGraphPaint()
    {
        graph.setSize (780, 318);
        auto& a = graph.analyser;
        std::fill (std::begin (a.spectrumDb), std::end (a.spectrumDb), -30.0f);
        std::fill (std::begin (a.levelDisplayDb), std::end (a.levelDisplayDb), -12.0f);
        std::fill (std::begin (a.grDisplayDb), std::end (a.grDisplayDb), 0.0f);
    }

    // Takes hold of band b's fader at the bottom of its track (the band turns off).
    void pressFaderOfBand (int b) { graph.mouseDown (mouseAt (graph, { kEdgeX[b + 1] - 14.0f, 288.0f })); }
    // Takes hold of crossover j's marker without moving it.
    void pressCrossover (int j) { graph.mouseDown (mouseAt (graph, { kEdgeX[j + 1], 30.0f })); }

    void paint()
    {
        context.ops.clear();
        juce::Graphics g (context);
        graph.paint (g);
    }

    std::vector<DrawOp> paths (juce::Colour colour) const
    {
        std::vector<DrawOp> found;
        for (const auto& op : context.ofKind (DrawOp::Kind::path))
            if (op.colour() == colour)
                found.push_back (op);
        return found;
    }

    std::vector<DrawOp> rects (juce::Colour colour) const
    {
        std::vector<DrawOp> found;
        for (const auto& op : context.ofKind (DrawOp::Kind::rect))
            if (op.colour() == colour)
                found.push_back (op);
        return found;
    }

    std::vector<DrawOp> textsOf (const juce::String& text) const
    {
        std::vector<DrawOp> found;
        for (const auto& op : context.texts())
            if (op.text == text)
                found.push_back (op);
        return found;
    }

    // The one drawn text at a left edge, with its baseline inside a box of 13 px.
    void expectTextAt (const juce::String& text, float left, float boxTop, juce::Colour colour)
    {
        for (const auto& op : textsOf (text))
            if (std::abs (op.bounds.getX() - left) < 1.0f)
            {
                EXPECT_GT (op.bounds.getY(), boxTop) << text;
                EXPECT_LT (op.bounds.getY(), boxTop + 13.0f) << text;
                EXPECT_EQ (op.colour(), colour) << text;
                return;
            }
        ADD_FAILURE() << "no " << text << " at x = " << left;
    }
};

TEST_F (BandGraphPaint, PanelAndDecibelGrid)
{
    paint();
    const auto panel = paths (alpha (qf::kPanel, 0x99));
    ASSERT_EQ (panel.size(), 1u);
    expectBox (panel[0].bounds, 10.0f, 4.0f, 760.0f, 310.0f);

    const auto lines = rects (alpha (qf::kCream, 0x12));
    const float rows[5] = { 66.0f, 110.0f, 154.0f, 199.0f, 243.0f }; // y (d) cut to whole pixels
    ASSERT_EQ (lines.size(), 5u);
    for (int n = 0; n < 5; ++n)
        expectBox (lines[(size_t) n].bounds, 44.0f, rows[n], 714.0f, 1.0f);
    for (const auto* label : { "0", "-12", "-24", "-36", "-48" })
    {
        const auto found = textsOf (label);
        ASSERT_EQ (found.size(), 1u) << label;
        EXPECT_EQ (found[0].colour(), alpha (qf::kCream, 0x88)) << label;
        EXPECT_LT (found[0].bounds.getX(), 40.0f) << label;
    }
}

TEST_F (BandGraphPaint, EachBandShowsItsSliceAtItsLevelWithTheReductionBelow)
{
    graph.analyser.grDisplayDb[0] = 4.2f;
    graph.analyser.grDisplayDb[1] = 2.0f;
    graph.analyser.grDisplayDb[2] = 0.05f;    // too small to show
    graph.analyser.levelDisplayDb[4] = -90.0f; // silent: no curve
    paint();

    // The slice's peak (-30 everywhere) is moved to the band level, -12 dB at y = 110.4.
    const auto areas = paths (alpha (qf::kCyan, 0x26));
    ASSERT_EQ (areas.size(), 4u);
    for (int b = 0; b < 4; ++b)
        expectBox (areas[(size_t) b].bounds, kEdgeX[b], 110.4f, kEdgeX[b + 1] - kEdgeX[b], kBottom - 110.4f);

    const auto strips = paths (alpha (kOrange, 0xcc));
    ASSERT_EQ (strips.size(), 2u);
    expectBox (strips[0].bounds, kEdgeX[0], 110.4f, kEdgeX[1] - kEdgeX[0], 15.54f); // 4.2 dB
    expectBox (strips[1].bounds, kEdgeX[1], 110.4f, kEdgeX[2] - kEdgeX[1], 7.4f);   // 2 dB

    const auto outlines = paths (alpha (qf::kCyan, 0xe6));
    ASSERT_EQ (outlines.size(), 4u);
    for (int b = 0; b < 4; ++b)
    {
        EXPECT_NEAR (outlines[(size_t) b].bounds.getCentreY(), 110.4f, 0.5f);
        EXPECT_LT (outlines[(size_t) b].bounds.getHeight(), 3.0f);
    }
}

TEST_F (BandGraphPaint, FaderShowsTheSumOfBandAndAllBandsLevels)
{
    setReal (processor, "lvl1", -3.0f);
    setReal (processor, "lvl3", 12.0f);
    setReal (processor, "lvlall", 8.0f); // band 3 at +20: full fader, text 20.0
    setReal (processor, "lvl4", -40.0f);
    paint();

    const auto tracks = paths (kTrack);
    ASSERT_EQ (tracks.size(), 5u);
    for (int b = 0; b < 5; ++b)
        expectBox (tracks[(size_t) b].bounds, kEdgeX[b + 1] - 16.0f, 72.0f, 4.0f, 216.0f);

    // Band 1 at +5: 45 of 52; band 3 full.
    const auto fills = paths (qf::kCyan);
    ASSERT_EQ (fills.size(), 2u);
    expectBox (fills[0].bounds, kEdgeX[1] - 16.0f, 101.077f, 4.0f, 186.923f);
    expectBox (fills[1].bounds, kEdgeX[3] - 16.0f, 72.0f, 4.0f, 216.0f);

    const auto zeroMarks = rects (alpha (qf::kCream, 0x66));
    ASSERT_EQ (zeroMarks.size(), 5u);
    expectBox (zeroMarks[0].bounds, kEdgeX[1] - 20.0f, 121.346f, 12.0f, 1.0f);

    const auto shadows = paths (alpha (juce::Colours::black, 0x80));
    ASSERT_EQ (shadows.size(), 5u);
    expectBox (shadows[0].bounds, kEdgeX[1] - 22.0f, 97.577f, 16.0f, 10.0f);
    expectBox (shadows[3].bounds, kEdgeX[4] - 22.0f, 284.5f, 16.0f, 10.0f); // OFF: at the track's bottom

    const auto texts = alpha (qf::kCream, 0xcc);
    ASSERT_EQ (textsOf ("5.0").size(), 1u);
    EXPECT_EQ (textsOf ("5.0")[0].colour(), texts);
    EXPECT_GT (textsOf ("5.0")[0].bounds.getY(), 95.077f); // box at fillTop - 6, 12 high
    EXPECT_LT (textsOf ("5.0")[0].bounds.getY(), 107.077f);
    ASSERT_EQ (textsOf ("20.0").size(), 1u);
    EXPECT_EQ (textsOf ("OFF").size(), 3u);
    for (const auto& off : textsOf ("OFF"))
    {
        EXPECT_GT (off.bounds.getY(), 274.0f); // min (bottom - 14, fillTop - 6)
        EXPECT_LT (off.bounds.getY(), 286.0f);
    }
}

TEST_F (BandGraphPaint, DraggedFaderHandleLightsUp)
{
    pressFaderOfBand (2);
    paint();
    const auto handles = paths (qf::kCyan);
    ASSERT_EQ (handles.size(), 1u);
    expectBox (handles[0].bounds, kEdgeX[3] - 22.0f, 283.0f, 16.0f, 10.0f);
}

TEST_F (BandGraphPaint, ThresholdTextsSitAboveTheLineOrBelowItNearTheTop)
{
    setReal (processor, "thr1", 0.0f);
    setReal (processor, "thr2", -30.0f);
    graph.analyser.grDisplayDb[0] = 4.2f;
    graph.analyser.grDisplayDb[1] = 2.0f;
    paint();

    const auto lines = rects (qf::kCream);
    ASSERT_GE (lines.size(), 2u);
    expectBox (lines[0].bounds, kEdgeX[0] + 4.0f, 65.0f, kEdgeX[1] - kEdgeX[0] - 29.0f, 2.0f);
    expectBox (lines[1].bounds, kEdgeX[1] + 4.0f, 176.0f, kEdgeX[2] - kEdgeX[1] - 29.0f, 2.0f);

    // At 0 dB (y = 66) both texts go below the line: boxes at 69 and 82.
    expectTextAt ("0.0", kEdgeX[0] + 14.0f, 69.0f, qf::kCream);
    expectTextAt ("-4.2", kEdgeX[0] + 14.0f, 82.0f, kOrange);
    // At -30 dB (y = 177) the threshold sits above, the reduction below.
    expectTextAt ("-30.0", kEdgeX[1] + 14.0f, 162.0f, qf::kCream);
    expectTextAt ("-2.0", kEdgeX[1] + 14.0f, 180.0f, kOrange);
}

TEST_F (BandGraphPaint, CaptionsAndButtons)
{
    setReal (processor, "solo3", 1.0f);
    paint();

    const char* names[5] = { "LOW", "LO MID", "MID", "HI MID", "HIGH" };
    for (int b = 0; b < 5; ++b)
    {
        const auto found = textsOf (names[b]);
        ASSERT_EQ (found.size(), 1u) << names[b];
        EXPECT_NEAR (textCentreX (found[0]), centreX (b), 1.0f) << names[b];
        EXPECT_GT (found[0].bounds.getY(), 28.0f);
        EXPECT_LT (found[0].bounds.getY(), 41.0f);
        EXPECT_EQ (found[0].colour(), alpha (qf::kCream, 0x99)) << names[b];
    }

    const auto grey = paths (kButtonGrey);
    ASSERT_EQ (grey.size(), 4u + 5u + 1u); // solo, bypass, SOLO ALL
    const auto soloed = paths (kOrange);
    ASSERT_EQ (soloed.size(), 1u);
    expectBox (soloed[0].bounds, centreX (2) - 27.0f, 43.0f, 18.0f, 14.0f);

    const auto s = textsOf ("S");
    ASSERT_EQ (s.size(), 5u);
    for (int b = 0; b < 5; ++b)
    {
        EXPECT_NEAR (textCentreX (s[(size_t) b]), centreX (b) - 18.0f, 1.0f);
        EXPECT_EQ (s[(size_t) b].colour(), b == 2 ? qf::kBg : alpha (qf::kCream, 0xb2));
    }
    const auto on = textsOf ("ON");
    ASSERT_EQ (on.size(), 5u);
    for (int b = 0; b < 5; ++b)
    {
        EXPECT_NEAR (textCentreX (on[(size_t) b]), centreX (b) + 10.0f, 1.0f);
        EXPECT_EQ (on[(size_t) b].colour(), alpha (qf::kCream, 0xb2));
    }
    int boxesAtBypass = 0;
    for (const auto& box : grey)
        if (std::abs (box.bounds.getWidth() - 32.0f) < 0.01f)
        {
            EXPECT_NEAR (box.bounds.getY(), 43.0f, 0.01f);
            EXPECT_NEAR (box.bounds.getHeight(), 14.0f, 0.01f);
            EXPECT_NEAR (box.bounds.getX(), centreX (boxesAtBypass) - 6.0f, 0.01f);
            ++boxesAtBypass;
        }
    EXPECT_EQ (boxesAtBypass, 5);
}

TEST_F (BandGraphPaint, SoloAllTurnsOrangeWhenEveryBandIsSoloed)
{
    const struct { int soloed; juce::Colour box, text; } cases[] = {
        { 4, kButtonGrey, alpha (qf::kCream, 0xb2) },
        { 5, kOrange, qf::kBg },
    };
    for (const auto& c : cases)
    {
        for (int b = 0; b < 5; ++b)
            setReal (processor, "solo" + juce::String (b + 1), b < c.soloed ? 1.0f : 0.0f);
        paint();

        int found = 0;
        for (const auto& box : paths (c.box))
            if (std::abs (box.bounds.getWidth() - 68.0f) < 0.01f)
            {
                expectBox (box.bounds, 367.0f, 10.0f, 68.0f, 15.0f);
                ++found;
            }
        EXPECT_EQ (found, 1) << c.soloed;
        const auto text = textsOf ("SOLO ALL");
        ASSERT_EQ (text.size(), 1u);
        EXPECT_NEAR (textCentreX (text[0]), 401.0f, 1.0f);
        EXPECT_EQ (text[0].colour(), c.text) << c.soloed;
    }
}

TEST_F (BandGraphPaint, NumbersStayClearOfEachOtherAndOfTheCrossoverLabels)
{
    // A threshold at the floor, a level raised into another band's
    // threshold numbers, and two crossovers close together.
    setReal (processor, "link", 0.0f);
    setReal (processor, "thr3", -60.0f);
    setReal (processor, "thr2", -6.0f);
    setReal (processor, "lvl1", 8.0f);
    setReal (processor, "xo2", 1400.0f);
    setReal (processor, "xo3", 1600.0f);
    paint();

    std::vector<juce::Rectangle<float>> numbers;
    for (const auto& op : context.ofKind (DrawOp::Kind::text))
        if (op.text.containsOnly ("+-.0123456789OFkHz ") && op.bounds.getY() > 60.0f)
            numbers.push_back ({ op.bounds.getX(), op.bounds.getY() - op.font.getAscent(), qf::measureTextWidth (op.font, op.text),
                                 op.font.getHeight() });
    ASSERT_GT (numbers.size(), 8u);
    for (size_t a = 0; a < numbers.size(); ++a)
        for (size_t b = a + 1; b < numbers.size(); ++b)
            EXPECT_FALSE (numbers[a].reduced (0.5f).intersects (numbers[b].reduced (0.5f)))
                << numbers[a].toString() << " and " << numbers[b].toString();
}

// The numbers a paint drew under the plot's top, as rectangles, and whether every one of
// them came after every band's spectrum and reduction fill.
struct PaintedNumbers
{
    std::vector<juce::Rectangle<float>> boxes;
    bool allAboveTheFills = true;
};

PaintedNumbers numbersIn (const RecordingContext& context)
{
    PaintedNumbers numbers;
    size_t lastFill = 0;
    for (size_t i = 0; i < context.ops.size(); ++i)
    {
        const auto& op = context.ops[i];
        if (op.kind == DrawOp::Kind::path && (op.colour() == qf::kCyan.withAlpha (0.15f) || op.colour() == alpha (kOrange, 0xcc)))
            lastFill = i;
    }
    for (size_t i = 0; i < context.ops.size(); ++i)
    {
        const auto& op = context.ops[i];
        if (op.kind != DrawOp::Kind::text || ! op.text.containsOnly ("+-.0123456789OFkHz ") || op.bounds.getY() <= 60.0f)
            continue;
        numbers.boxes.push_back ({ op.bounds.getX(), op.bounds.getY() - op.font.getAscent(), qf::measureTextWidth (op.font, op.text),
                                   op.font.getHeight() });
        numbers.allAboveTheFills = numbers.allAboveTheFills && i > lastFill;
    }
    return numbers;
}

TEST (BandGraphNumbers, NeverOverlapAndLieAboveTheFillsForEveryFactoryPreset)
{
    // Settings that put numbers together, then every factory preset, each with Link on
    // and off, a busy spectrum and 6 dB of reduction in every band. The graph's pixel
    // layout is the same at every window size (the window scales it whole).
    std::vector<std::pair<juce::String, Settings>> cases = {
        { "floor threshold, raised level, crossovers close",
          { { "thr3", -60.0f }, { "thr2", -6.0f }, { "lvl1", 8.0f }, { "xo2", 1400.0f }, { "xo3", 1600.0f } } },
        { "every threshold at -60", { { "thr1", -60.0f }, { "thr2", -60.0f }, { "thr3", -60.0f }, { "thr4", -60.0f }, { "thr5", -60.0f } } },
        { "levels at the top", { { "lvl1", 12.0f }, { "lvl2", 12.0f }, { "lvl3", 12.0f }, { "lvl4", 12.0f }, { "lvl5", 12.0f }, { "lvlall", 24.0f } } },
        { "all crossovers together", { { "xo1", 300.0f }, { "xo2", 300.0f }, { "xo3", 1500.0f }, { "xo4", 6000.0f } } },
    };
    for (const auto& preset : factoryPresets())
        cases.emplace_back (preset.name, Settings {});

    std::vector<float> spectrum (SpectrumAnalyser::kPoints);
    for (size_t i = 0; i < spectrum.size(); ++i)
        spectrum[i] = -20.0f + 8.0f * std::sin (0.3f * (float) i);
    const float levels[5] = { -12.0f, -14.0f, -16.0f, -18.0f, -20.0f }, reductions[5] = { 6.0f, 6.0f, 6.0f, 6.0f, 6.0f };

    for (const auto& [what, settings] : cases)
        for (const float link : { 0.0f, 1.0f })
        {
            MultibandProcessor processor;
            setReal (processor, "link", link);
            applySettings (processor, what, settings);
            MultibandGraph graph { processor, processor.published() };
            auto snap = graph.snapshot();
            snap.spectrumDb = spectrum.data();
            snap.levelDisplayDb = levels;
            snap.grDisplayDb = reductions;

            RecordingContext context;
            {
                juce::Graphics g (context);
                bandgraphpainter::paintReadingsAndControls (g, BandGraphGeometry (884.0f, 318.0f), snap);
            }
            const auto numbers = numbersIn (context);
            const auto label = what + (link > 0.5f ? ", linked" : "");
            EXPECT_GT (numbers.boxes.size(), 5u) << label;
            EXPECT_TRUE (numbers.allAboveTheFills) << label;
            for (size_t a = 0; a < numbers.boxes.size(); ++a)
                for (size_t b = a + 1; b < numbers.boxes.size(); ++b)
                    EXPECT_FALSE (numbers.boxes[a].reduced (0.5f).intersects (numbers.boxes[b].reduced (0.5f)))
                        << label << ": " << numbers.boxes[a].toString() << " and " << numbers.boxes[b].toString();
        }
}

TEST (CrossoverLabels, OneFormatAndNeverOverlapping)
{
    const struct { float hz; const char* text; } formats[] = {
        { 40.0f, "40 Hz" }, { 160.4f, "160 Hz" }, { 999.0f, "999 Hz" }, { 1000.0f, "1.0 kHz" },
        { 1500.0f, "1.5 kHz" }, { 4049.0f, "4.0 kHz" }, { 9940.0f, "9.9 kHz" }, { 11000.0f, "11 kHz" }, { 16000.0f, "16 kHz" },
    };
    for (const auto& f : formats)
        EXPECT_EQ (bandgraphpainter::crossoverLabel (f.hz), f.text);

    // Crossovers pushed together at every size: no two labels touch; the dragged one and
    // the lowest always show.
    for (const float width : { 590.0f, 780.0f, 884.0f })
    {
        const BandGraphGeometry geo (width, 318.0f);
        for (const float gap : { 1.02f, 1.2f, 1.5f, 2.0f })
            for (const int dragged : { -1, 0, 2, 3 })
            {
                BandGraphSnapshot snap;
                const float edges[] = { 30.0f, 300.0f, 300.0f * gap, 300.0f * gap * gap, 300.0f * gap * gap * gap, 20000.0f };
                std::copy (std::begin (edges), std::end (edges), snap.edges);
                snap.drag = dragged >= 0 ? BandGraphDrag::crossover : BandGraphDrag::none;
                snap.dragIndex = juce::jmax (0, dragged);
                const auto areas = bandgraphpainter::crossoverLabelAreas (geo, snap);
                for (size_t a = 0; a < areas.size(); ++a)
                    for (size_t b = a + 1; b < areas.size(); ++b)
                        EXPECT_FALSE (areas[a].intersects (areas[b])) << width << " " << gap << " " << a << " " << b;
                EXPECT_FALSE (areas[(size_t) juce::jmax (0, dragged)].isEmpty()) << width << " " << gap << " " << dragged;
                if (gap >= 2.0f)
                {
                    for (const auto& area : areas)
                        EXPECT_FALSE (area.isEmpty()) << width; // an octave apart, all show
                }
            }
    }
}

TEST_F (BandGraphPaint, CrossoverMarkersWithTheirFrequencies)
{
    pressCrossover (2);
    paint();

    const struct { const char* label; bool active; } markers[] = {
        { "160 Hz", false }, { "800 Hz", false }, { "4.0 kHz", true }, { "11 kHz", false },
    };
    for (int j = 0; j < 4; ++j)
    {
        const auto& m = markers[j];
        const float xC = kEdgeX[j + 1];
        const auto label = textsOf (m.label);
        ASSERT_EQ (label.size(), 1u) << m.label;
        EXPECT_NEAR (textCentreX (label[0]), xC, 1.0f) << m.label;
        EXPECT_GT (label[0].bounds.getY(), kBottom + 7.0f);
        EXPECT_LT (label[0].bounds.getY(), kBottom + 20.0f);
        EXPECT_EQ (label[0].colour(), alpha (qf::kCream, m.active ? 0xff : 0xb2)) << m.label;

        int lines = 0;
        for (const auto& line : rects (alpha (qf::kCream, m.active ? 0xe6 : 0x59)))
            if (std::abs (line.bounds.getX() - (xC - 0.5f)) < 0.01f)
            {
                expectBox (line.bounds, xC - 0.5f, 38.0f, 1.0f, 250.0f);
                ++lines;
            }
        EXPECT_EQ (lines, 1) << m.label;

        int handles = 0;
        for (const auto& handle : paths (m.active ? qf::kCyan : qf::kCream))
            if (std::abs (handle.bounds.getX() - (xC - 7.0f)) < 0.01f)
            {
                expectBox (handle.bounds, xC - 7.0f, 25.0f, 14.0f, 14.0f);
                ++handles;
            }
        EXPECT_EQ (handles, 1) << m.label;
    }
}

TEST_F (BandGraphPaint, BypassedBandIsDimmedAndShowsNoReduction)
{
    setReal (processor, "byp4", 1.0f);
    setReal (processor, "lvl4", 1.5f);
    setReal (processor, "thr4", -30.0f);
    graph.analyser.grDisplayDb[3] = 5.5f;
    paint();

    const auto areas = paths (alpha (qf::kCyan, 0x0d));
    ASSERT_EQ (areas.size(), 1u);
    EXPECT_NEAR (areas[0].bounds.getX(), kEdgeX[3], 0.01f);
    EXPECT_EQ (paths (alpha (qf::kCyan, 0x26)).size(), 4u);
    EXPECT_EQ (paths (alpha (qf::kCyan, 0x4c)).size(), 1u);
    EXPECT_TRUE (paths (alpha (kOrange, 0xcc)).empty());
    EXPECT_TRUE (textsOf ("-5.5").empty());

    const auto fill = paths (alpha (qf::kCream, 0x40));
    ASSERT_EQ (fill.size(), 1u);
    expectBox (fill[0].bounds, kEdgeX[4] - 16.0f, 115.615f, 4.0f, 172.385f); // 41.5 of 52
    EXPECT_EQ (textsOf ("1.5").size(), 1u);

    const auto dim = alpha (qf::kCream, 0x4c);
    const auto line = rects (dim);
    ASSERT_EQ (line.size(), 1u);
    expectBox (line[0].bounds, kEdgeX[3] + 4.0f, 176.0f, kEdgeX[4] - kEdgeX[3] - 29.0f, 2.0f);
    expectTextAt ("-30.0", kEdgeX[3] + 14.0f, 162.0f, alpha (qf::kCream, 0x99)); // dimmed less than the line: it must read
    ASSERT_EQ (textsOf ("HI MID").size(), 1u);
    EXPECT_EQ (textsOf ("HI MID")[0].colour(), dim);

    const auto blue = paths (qf::kBlue);
    ASSERT_EQ (blue.size(), 1u);
    expectBox (blue[0].bounds, centreX (3) - 6.0f, 43.0f, 32.0f, 14.0f);
    ASSERT_EQ (textsOf ("BYP").size(), 1u);
    EXPECT_EQ (textsOf ("BYP")[0].colour(), qf::kCream);
    EXPECT_EQ (textsOf ("ON").size(), 4u);
}

TEST_F (BandGraphPaint, BandsSilencedByASoloAreDimmed)
{
    setReal (processor, "solo2", 1.0f);
    setReal (processor, "solo4", 1.0f);
    paint();
    // The soloed bands' fills as usual, the three others' dimmed, as a bypassed band's.
    const auto bright = paths (alpha (qf::kCyan, 0x26)), dim = paths (alpha (qf::kCyan, 0x0d));
    ASSERT_EQ (bright.size(), 2u);
    ASSERT_EQ (dim.size(), 3u);
    EXPECT_NEAR (bright[0].bounds.getX(), kEdgeX[1], 0.01f);
    EXPECT_NEAR (bright[1].bounds.getX(), kEdgeX[3], 0.01f);
    EXPECT_EQ (rects (alpha (qf::kCream, 0x4c)).size(), 3u) << "the silenced bands' threshold lines";
}

TEST_F (BandGraphPaint, BandWithoutADisplayPointKeepsItsHandlesButDrawsNoCurve)
{
    // Before the engine has run the parameters place LO MID between 300 and 300 Hz, where
    // no display point lies.
    setReal (processor, "xo1", 300.0f);
    setReal (processor, "xo2", 300.0f);
    paint();

    EXPECT_EQ (paths (alpha (qf::kCyan, 0x26)).size(), 4u);
    const float edge = 296.841f;
    int areasAtTheEdge = 0;
    for (const auto& area : paths (alpha (qf::kCyan, 0x26)))
        if (area.bounds.getWidth() < 1.0f)
            ++areasAtTheEdge;
    EXPECT_EQ (areasAtTheEdge, 0);

    const auto tracks = paths (kTrack);
    ASSERT_EQ (tracks.size(), 5u);
    EXPECT_NEAR (tracks[1].bounds.getX(), edge - 16.0f, 0.01f);
    // No room for its name and buttons: they are left out, not squeezed over its
    // neighbours'.
    EXPECT_EQ (textsOf ("S").size(), 4u);
    EXPECT_EQ (textsOf ("ON").size(), 4u);
    EXPECT_TRUE (textsOf ("LO MID").empty());
    EXPECT_EQ (rects (qf::kCream).size(), 5u); // every threshold line
}
} // namespace

TEST (BandGraphNumbers, ANumberLeftOutTakesNoRoom)
{
    // Lo Mid narrow, every threshold and level the same: Lo Mid's threshold number has no
    // room, so it is not there to crowd out Mid's, nor Lo Mid's own level number.
    const struct
    {
        const char* what;
        float loMidLowHz, loMidHighHz, thresholdDb;
        int band;
        juce::String text;
        bool level;
    } cases[] = {
        { "Mid's threshold beside a sliver of Lo Mid", 700.0f, 800.0f, -20.0f, 2, "-20.0", false },
        { "a narrow Lo Mid's level at its threshold's height", 700.0f, 1150.0f, -18.0f, 1, "0.0", true },
    };
    const BandGraphGeometry geo (780.0f, 318.0f);
    std::vector<float> spectrum (SpectrumAnalyser::kPoints, -30.0f);
    const float levels[5] = { -12.0f, -12.0f, -12.0f, -12.0f, -12.0f }, reductions[5] = {};
    for (const auto& c : cases)
    {
        BandGraphSnapshot snap;
        const float edges[] = { 30.0f, c.loMidLowHz, c.loMidHighHz, 4000.0f, 11000.0f, 20000.0f };
        std::copy (std::begin (edges), std::end (edges), snap.edges);
        for (auto& band : snap.bands)
        {
            band.thresholdDb = c.thresholdDb;
            band.levelDb = 0.0f;
        }
        snap.spectrumDb = spectrum.data();
        snap.levelDisplayDb = levels;
        snap.grDisplayDb = reductions;
        RecordingContext context;
        {
            juce::Graphics g (context);
            bandgraphpainter::paintReadingsAndControls (g, geo, snap);
        }
        // A threshold's number starts 14 px into its band; a level's ends left of its fader.
        const float xL = geo.x (snap.edges[c.band]), xR = geo.x (snap.edges[c.band + 1]);
        bool drawn = false;
        for (const auto& op : context.texts())
            drawn = drawn || (op.text == c.text && op.bounds.getY() > 60.0f
                              && (c.level ? op.bounds.getX() > xL && op.bounds.getX() < xR - 22.0f : std::abs (op.bounds.getX() - (xL + 14.0f)) < 1.0f));
        EXPECT_TRUE (drawn) << c.what;
        // It is where a double-click opens it for typing.
        const auto hit = bandgraphpainter::readoutAt (geo, snap, c.level ? juce::Point<float> (xR - 30.0f, geo.faderY (BandGraphGeometry::faderFraction (0.0f, 0.0f)) - 1.0f)
                                                                         : juce::Point<float> (xL + 20.0f, geo.y (c.thresholdDb) - 8.0f));
        EXPECT_EQ (hit.kind, c.level ? BandGraphDrag::level : BandGraphDrag::threshold) << c.what;
        EXPECT_EQ (hit.index, c.band) << c.what;
    }
}
