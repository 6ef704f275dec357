#pragma once

#include "EditorControl.h"

#include <functional>
#include <vector>

namespace qf
{
// The parts of the editor that are not child widgets. Message thread; pixel coordinates of
// the editor.
namespace EditorPainting
{
// "ZERO LATENCY", "LATENCY 2.9 ms" below 10 ms, "LATENCY 12 ms" from there on.
juce::String latencyText (int latencySamples, double sampleRate);

// Logo in the left column, title, and the latency readout just after the title.
void paintHeader (juce::Graphics&, const juce::Image& logo, const juce::String& title,
                  const juce::String& latency, int width, int height);

void paintSectionHeaders (juce::Graphics&, const std::vector<EditorSection>&, int columns);

// The meter hangs from the top of its panel; full at range. feedText, if set, gives
// "value\ncaption" in place of the level and the caption.
void paintFeedMeter (juce::Graphics&, juce::Rectangle<int> area, float level, float range,
                     const juce::String& caption, const std::function<juce::String()>& feedText);
} // namespace EditorPainting
} // namespace qf
