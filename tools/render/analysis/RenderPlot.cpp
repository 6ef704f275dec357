#include "RenderPlot.h"

#include "Palette.h"
#include "ParameterTable.h"

#include <cmath>

namespace
{
// The bands in the colours the window's reduction history gives them.
const auto& kBandColours = qf::kSeries;
static_assert (std::size (qf::kSeries) == params::kNumBands);
const juce::Colour kInputColour = qf::kCream.withAlpha (0.55f);
const juce::Colour kOutputColour = qf::kCyan;

constexpr float kLeft = 90.0f, kRight = 30.0f, kTop = 60.0f, kBottom = 70.0f, kGap = 50.0f;
constexpr float kLevelFloorDb = -60.0f;
constexpr float kMinReductionRangeDb = 6.0f;

struct Panel
{
    juce::Rectangle<float> area;
    float topDb, bottomDb;

    float y (float db) const
    {
        const auto t = juce::jlimit (0.0f, 1.0f, (topDb - db) / (topDb - bottomDb));
        return area.getY() + t * area.getHeight();
    }
};

float niceStep (float range, int wanted)
{
    const float raw = range / (float) wanted;
    const float magnitude = std::pow (10.0f, std::floor (std::log10 (raw)));
    for (const float m : { 1.0f, 2.0f, 5.0f, 10.0f })
        if (raw <= m * magnitude)
            return m * magnitude;
    return 10.0f * magnitude;
}

void drawDbAxis (juce::Graphics& g, const Panel& panel, const juce::String& caption)
{
    const float step = niceStep (std::abs (panel.topDb - panel.bottomDb), 6);
    g.setFont (15.0f);
    for (float db = std::ceil (std::min (panel.topDb, panel.bottomDb) / step) * step; db <= std::max (panel.topDb, panel.bottomDb) + 0.01f;
         db += step)
    {
        const float y = panel.y (db);
        g.setColour (qf::kCream.withAlpha (0.12f));
        g.drawHorizontalLine ((int) y, panel.area.getX(), panel.area.getRight());
        g.setColour (qf::kCream.withAlpha (0.8f));
        g.drawText (juce::String (db, 0), juce::Rectangle<float> (kLeft - 50.0f, y - 9.0f, 42.0f, 18.0f), juce::Justification::centredRight);
    }
    g.saveState();
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 20.0f, panel.area.getCentreY()));
    g.drawText (caption, juce::Rectangle<float> (20.0f - panel.area.getHeight() / 2.0f, panel.area.getCentreY() - 10.0f, panel.area.getHeight(), 20.0f),
                juce::Justification::centred);
    g.restoreState();
}

// Grid lines over the panel; the numbers and caption only under the lower one.
void drawTimeAxis (juce::Graphics& g, juce::Rectangle<float> span, double seconds, bool labelled)
{
    const float axisY = span.getBottom();
    const bool minutes = seconds >= 120.0, milliseconds = seconds < 1.0;
    const float unit = minutes ? 60.0f : milliseconds ? 0.001f : 1.0f;
    const float length = (float) seconds / unit;
    const float step = length > 0.0f ? niceStep (length, 10) : 1.0f;
    // As many decimals as the step needs: a file of a few samples has steps of microseconds.
    const int decimals = juce::jlimit (0, 6, (int) std::ceil (-std::log10 (step) - 1.0e-3f));
    g.setFont (15.0f);
    for (float t = 0.0f; t <= length + 1.0e-4f; t += step)
    {
        const float x = span.getX() + (length > 0.0f ? t / length : 0.0f) * span.getWidth();
        g.setColour (qf::kCream.withAlpha (0.12f));
        g.drawVerticalLine ((int) x, span.getY(), axisY);
        if (! labelled)
            continue;
        g.setColour (qf::kCream.withAlpha (0.8f));
        g.drawText (juce::String (t, decimals), juce::Rectangle<float> (x - 40.0f, axisY + 6.0f, 80.0f, 18.0f), juce::Justification::centred);
    }
    if (labelled)
        g.drawText (minutes ? "time (min)" : milliseconds ? "time (ms)" : "time (s)", juce::Rectangle<float> (span.getX(), axisY + 30.0f, span.getWidth(), 20.0f),
                juce::Justification::centred);
}

void drawTrace (juce::Graphics& g, const std::vector<LevelTimeline::Column>& columns, const Panel& panel,
                const std::function<float (const LevelTimeline::Column&)>& value, juce::Colour colour, bool filled)
{
    juce::Path path;
    const float width = panel.area.getWidth() / (float) columns.size();
    bool started = false;
    float firstX = panel.area.getX(), lastX = firstX;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        if (! columns[i].filled)
            continue;
        const float x = panel.area.getX() + ((float) i + 0.5f) * width;
        const float y = panel.y (value (columns[i]));
        if (! started)
        {
            path.startNewSubPath (x, y);
            firstX = x;
            started = true;
        }
        else
            path.lineTo (x, y);
        lastX = x;
    }
    if (! started)
        return;
    if (filled)
    {
        auto area = path;
        area.lineTo (lastX, panel.y (panel.topDb));
        area.lineTo (firstX, panel.y (panel.topDb));
        area.closeSubPath();
        g.setColour (colour.withAlpha (0.18f));
        g.fillPath (area);
    }
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (filled ? 1.6f : 1.3f));
}

void drawLegend (juce::Graphics& g, float x, float y, const std::vector<std::pair<juce::String, juce::Colour>>& entries)
{
    g.setFont (15.0f);
    for (const auto& [name, colour] : entries)
    {
        g.setColour (colour);
        g.fillRect (x, y + 5.0f, 18.0f, 8.0f);
        g.setColour (qf::kCream);
        g.drawText (name, juce::Rectangle<float> (x + 24.0f, y, 110.0f, 18.0f), juce::Justification::centredLeft);
        x += 130.0f;
    }
}
} // namespace

juce::Colour RenderPlot::bandColour (int band) { return kBandColours[band]; }

juce::Colour RenderPlot::outputColour() { return kOutputColour; }

juce::Image RenderPlot::paint (const LevelTimeline& timeline, double seconds)
{
    juce::Image image (juce::Image::RGB, kWidth, kHeight, true);
    juce::Graphics g (image);
    g.fillAll (qf::kBg);

    const auto& columns = timeline.columns();
    float largestReduction = kMinReductionRangeDb;
    for (const auto& column : columns)
        for (const auto db : column.gainReductionDb)
            largestReduction = std::max (largestReduction, db);
    // Headroom below the deepest reduction, to a round number of dB.
    const float reductionStep = niceStep (largestReduction, 5);
    largestReduction = reductionStep * std::ceil ((largestReduction + 0.5f) / reductionStep);

    const juce::Rectangle<float> plot (kLeft, kTop, (float) kWidth - kLeft - kRight, (float) kHeight - kTop - kBottom);
    const float levelHeight = (plot.getHeight() - kGap) * 0.45f;
    const Panel levels { plot.withHeight (levelHeight), 0.0f, kLevelFloorDb };
    const Panel reduction { plot.withTrimmedTop (levelHeight + kGap), 0.0f, largestReduction };

    g.setColour (qf::kPanel);
    g.fillRect (levels.area);
    g.fillRect (reduction.area);

    g.setColour (qf::kCream);
    g.setFont (20.0f);
    g.drawText ("Braidwell render: levels and gain reduction", juce::Rectangle<float> (kLeft, 14.0f, 800.0f, 26.0f),
                juce::Justification::centredLeft);

    drawDbAxis (g, levels, "peak level (dBFS)");
    drawDbAxis (g, reduction, "gain reduction (dB)");
    drawTimeAxis (g, levels.area, seconds, false);
    drawTimeAxis (g, reduction.area, seconds, true);

    drawTrace (g, columns, levels, [] (const auto& c) { return c.inputDb; }, kInputColour, false);
    drawTrace (g, columns, levels, [] (const auto& c) { return c.outputDb; }, kOutputColour, false);
    for (size_t band = 0; band < params::kNumBands; ++band)
        drawTrace (g, columns, reduction, [band] (const auto& c) { return c.gainReductionDb[band]; }, kBandColours[band], true);

    drawLegend (g, levels.area.getRight() - 270.0f, 18.0f, { { "input", kInputColour }, { "output", kOutputColour } });
    std::vector<std::pair<juce::String, juce::Colour>> bands;
    for (size_t band = 0; band < params::kNumBands; ++band)
        bands.emplace_back (params::kBandNames[band], kBandColours[band]);
    drawLegend (g, reduction.area.getRight() - 660.0f, reduction.area.getY() - 34.0f, bands);
    return image;
}

bool RenderPlot::encode (const LevelTimeline& timeline, double seconds, juce::MemoryBlock& png)
{
    juce::MemoryOutputStream encoded (png, false);
    return juce::PNGImageFormat().writeImageToStream (paint (timeline, seconds), encoded);
}
