#pragma once

#include "BandGraphGeometry.h"
#include "BandGraphSnapshot.h"

// Draws the band graph: grid, each band's slice of the spectrum with its gain reduction,
// fader, threshold, caption and buttons, "SOLO ALL" and the crossover markers.
namespace bandgraphpainter
{
void paint (juce::Graphics& g, const BandGraphGeometry& geometry, const BandGraphSnapshot& snapshot);

// A crossover's label: "160", "4.00k", "11.0k".
juce::String crossoverLabel (float hz);
} // namespace bandgraphpainter
