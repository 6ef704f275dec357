// Every number on the plot stands out from whatever lies under it: the contrast ratio
// between its colour and every pixel under its glyphs is at least 4.5:1 (the measure of
// WCAG 2), in images painted after music-like input.
#include "RecordingContext.h"
#include "ViewsTestSupport.h"
#include "Fonts.h"
#include "FactoryPresets.h"
#include "MultibandGraph.h"
#include "Palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
double linear (juce::uint8 channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
}

double luminance (juce::Colour c)
{
    return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
}

double contrast (juce::Colour a, juce::Colour b)
{
    const double la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

bool isPlotNumber (const DrawOp& op)
{
    return op.kind == DrawOp::Kind::text && op.text.containsOnly ("+-.0123456789OF") && op.bounds.getY() > 60.0f;
}

struct Reading
{
    juce::String text;
    double worst = 100.0;
};

// What the graph paints, without its cached background layer (which would bring the
// grid's numbers in as pixels).
void paintGraph (juce::Graphics& g, const MultibandGraph& graph)
{
    const BandGraphGeometry geo ((float) graph.getWidth(), (float) graph.getHeight());
    bandgraphpainter::paintBackground (g, geo);
    bandgraphpainter::paintReadingsAndControls (g, geo, graph.snapshot());
}

// The lowest contrast of each plot number in a graph, painted at a scale: between its
// colour laid over each pixel under its glyphs and that pixel.
std::vector<Reading> numberContrasts (MultibandGraph& graph, float scale)
{
    RecordingContext recorded;
    {
        juce::Graphics g (recorded);
        paintGraph (g, graph);
    }
    juce::Image under (juce::Image::ARGB, juce::roundToInt ((float) graph.getWidth() * scale), juce::roundToInt ((float) graph.getHeight() * scale), true);
    {
        SoftwareRendererWithoutText context (under);
        juce::Graphics g (context);
        g.addTransform (juce::AffineTransform::scale (scale));
        paintGraph (g, graph);
    }
    std::vector<Reading> readings;
    for (const auto& op : recorded.ops)
    {
        if (! isPlotNumber (op))
            continue;
        const float right = op.lastGlyphX + qf::measureTextWidth (op.font, juce::String::charToString (op.lastChar));
        const auto glyphs = juce::Rectangle<float> (op.bounds.getX(), op.bounds.getY() - op.font.getAscent(), right - op.bounds.getX(),
                                                    op.font.getHeight())
                            * scale;
        Reading reading { op.text };
        for (int y = (int) glyphs.getY(); y < (int) std::ceil (glyphs.getBottom()); ++y)
            for (int x = (int) glyphs.getX(); x < (int) std::ceil (glyphs.getRight()); ++x)
            {
                const auto backing = under.getPixelAt (x, y);
                reading.worst = std::min (reading.worst, contrast (backing.overlaidWith (op.colour()), backing));
            }
        readings.push_back (reading);
    }
    return readings;
}
} // namespace

TEST (BandGraphNumbers, StandOutFromWhatLiesUnderThemForEveryFactoryPreset)
{
    std::vector<std::pair<juce::String, Settings>> cases = {
        { "every threshold at -60", { { "thr1", -60.0f }, { "thr2", -60.0f }, { "thr3", -60.0f }, { "thr4", -60.0f }, { "thr5", -60.0f } } },
        { "a band bypassed under a low threshold", { { "link", 0.0f }, { "thr2", -40.0f }, { "byp2", 1.0f } } },
    };
    for (const auto& preset : factoryPresets())
        cases.emplace_back (preset.name, Settings {});

    int numbersChecked = 0;
    for (const auto& [what, settings] : cases)
    {
        ScopedConfigHome home;
        MultibandProcessor processor;
        applySettings (processor, what, settings);
        MultibandGraph graph { processor, processor.published() };
        graph.setSize (884, 318);
        playMusicLike (processor, 160, [&] (int) { graph.tick(); });

        // The window scales the graph whole: its smallest, its default and a large size.
        for (const float scale : { 0.75f, 1.0f, 1.5f })
            for (const auto& reading : numberContrasts (graph, scale))
            {
                ++numbersChecked;
                EXPECT_GE (reading.worst, 4.5) << what << " at " << scale << ": \"" << reading.text << "\"";
            }
    }
    // Thresholds, reductions and levels of every band in most cases.
    EXPECT_GT (numbersChecked, 3 * 10 * (int) cases.size());
}
