#include "EditorPainting.h"

#include "EditorLayout.h"
#include "Fonts.h"
#include "GridCursor.h"
#include "Palette.h"

namespace qf::EditorPainting
{
namespace
{
void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box,
               juce::Justification justification)
{
    g.drawText (text, box, justification, true);
}
} // namespace

juce::String latencyText (int latencySamples, double sampleRate)
{
    if (latencySamples <= 0)
        return "ZERO LATENCY";

    const auto ms = sampleRate > 0.0 ? latencySamples * 1000.0 / sampleRate : 0.0;
    if (ms < 10.0)
        return "LATENCY " + juce::String (ms, 1) + " ms";

    return "LATENCY " + juce::String (juce::roundToInt (ms)) + " ms";
}

void paintHeader (juce::Graphics& g, const juce::Image& logo, const juce::String& title,
                  const juce::String& latency, int width, int height)
{
    const auto left = juce::jmin (width, EditorLayout::leftColumnWidth);

    if (logo.isValid())
        g.drawImage (logo,
                     juce::Rectangle<int> (12, 12, juce::jmax (left - 24, 0), juce::jmax (height - 24, 0))
                         .toFloat(),
                     juce::RectanglePlacement::centred);

    const auto titleFont = makeFont (22.0f, true);
    g.setFont (titleFont);
    g.setColour (kCyan);
    drawText (g, title,
              juce::Rectangle<int> (left + 8, 0, juce::jmax (width - left - 8, 0), juce::jmin (height, 44))
                  .toFloat(),
              juce::Justification::centredLeft);

    // The readout follows the title at a fixed gap, so it moves with the title's length.
    const auto titleWidth = juce::roundToInt (measureTextWidth (titleFont, title));
    g.setFont (makeFont (10.5f, true));
    g.setColour (kCream.withAlpha ((juce::uint8) 0x73));
    drawText (g, latency, juce::Rectangle<int> (left + titleWidth + 22, 15, 150, 14).toFloat(),
              juce::Justification::centredLeft);
}

void paintSectionHeaders (juce::Graphics& g, const std::vector<EditorSection>& sections, int columns)
{
    const auto gridWidth = columns * GridCursor::cellWidth;
    g.setFont (makeFont (15.0f, true));

    for (const auto& section : sections)
    {
        g.setColour (kCyan);
        drawText (g, section.title.toUpperCase(),
                  juce::Rectangle<int> (196, section.y + 48, gridWidth - 12, 24).toFloat(),
                  juce::Justification::centredLeft);
        g.setColour (kCyan.withAlpha ((juce::uint8) 0x59));
        g.fillRect (juce::Rectangle<int> (196, section.y + 71, gridWidth - 12, 1));
    }
}

void paintFeedMeter (juce::Graphics& g, juce::Rectangle<int> area, float level, float range,
                     const juce::String& caption, const std::function<juce::String()>& feedText)
{
    const auto panel = area.toFloat();
    g.setColour (kPanel);
    g.fillRoundedRectangle (panel, 4.0f);

    const auto ratio = range > 0.0f ? juce::jlimit (0.0f, 1.0f, level / range) : 0.0f;
    g.setColour (kCyan);
    g.fillRoundedRectangle (panel.withHeight (juce::jmax (ratio * panel.getHeight(), 0.0f)), 4.0f);

    // 0 - level rather than -level: a silent meter reads "0.0 dB", not "-0.0 dB".
    auto valueText = juce::String (0.0f - level, 1) + " dB";
    auto captionText = caption;
    if (feedText)
    {
        const auto text = feedText();
        valueText = text.upToFirstOccurrenceOf ("\n", false, false);
        if (text.containsChar ('\n'))
            captionText = text.fromFirstOccurrenceOf ("\n", false, false);
    }

    const auto boxWidth = juce::jmax (panel.getWidth(), -48.0f) + 48.0f;
    g.setFont (makeFont (12.0f, false));
    g.setColour (kCream);
    drawText (g, captionText, { panel.getX() - 24.0f, panel.getBottom() + 2.0f, boxWidth, 16.0f },
              juce::Justification::centred);
    drawText (g, valueText, { panel.getX() - 24.0f, panel.getY() - 18.0f, boxWidth, 16.0f },
              juce::Justification::centred);
}
} // namespace qf::EditorPainting
