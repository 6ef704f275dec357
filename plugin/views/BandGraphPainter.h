#pragma once

#include "BandGraphGeometry.h"
#include "BandGraphSnapshot.h"

// Draws the band graph: background and grid, each band's slice of the spectrum with its gain reduction,
// fader, threshold, caption and buttons, "SOLO ALL" and the crossover markers.
namespace bandgraphpainter
{
// The window's background, the panel and the dB grid: they change only with the size.
void paintBackground (juce::Graphics& g, const BandGraphGeometry& geometry);
// Everything else, over the background.
void paintReadingsAndControls (juce::Graphics& g, const BandGraphGeometry& geometry, const BandGraphSnapshot& snapshot);

// What band b's readings (its slice of the spectrum, its gain reduction) cover; outside
// it a change of readings alone changes no pixel.
juce::Rectangle<float> readingsArea (const BandGraphGeometry& geometry, const BandGraphSnapshot& snapshot, int b);

// A crossover's label: "160", "4.00k", "11.0k".
juce::String crossoverLabel (float hz);
} // namespace bandgraphpainter
