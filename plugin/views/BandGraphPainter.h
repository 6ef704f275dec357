#pragma once

#include "BandGraphGeometry.h"
#include "BandGraphSnapshot.h"

#include <array>

// Draws the band graph: background and grid, each band's slice of the spectrum with its gain reduction,
// fader, threshold, caption and buttons, "SOLO ALL" and the crossover markers.
namespace bandgraphpainter
{
// The window's background, the panel and the dB grid: they change only with the size.
void paintBackground (juce::Graphics& g, const BandGraphGeometry& geometry);
// Everything else, over the background.
void paintReadingsAndControls (juce::Graphics& g, const BandGraphGeometry& geometry, const BandGraphSnapshot& snapshot);

// What band b's readings (its slice of the spectrum, its gain reduction) cover.
struct ReadingsArea
{
    bool curveShown = false;
    // The curve, its gain-reduction strip and reading, down to the strip's lowest point.
    juce::Rectangle<float> outline;
    // The outline and the fill beneath the curve, which reaches the plot's bottom.
    juce::Rectangle<float> column;
};
ReadingsArea readingsArea (const BandGraphGeometry& geometry, const BandGraphSnapshot& snapshot, int b);

// Where a change of band b's readings alone, from one area to the next, can change a
// pixel. While the curve stays shown the fill below both outlines is the same.
juce::Rectangle<float> changedArea (const ReadingsArea& before, const ReadingsArea& after);

// Moves shown (the bands' areas last painted) on to the snapshot's and returns one
// rectangle around every band's changed area: painting clipped to a single rectangle
// costs less than to the outline of several, for all the few pixels it adds.
juce::Rectangle<float> advanceReadings (const BandGraphGeometry& geometry, const BandGraphSnapshot& snapshot,
                                        ReadingsArea (&shown)[params::kNumBands]);

// The number drawn at a point (on its plate), for typing a value into it: a band's
// threshold or level (index: the band; box: the whole box it is drawn in) or a
// crossover's label (index: the crossover); kind none elsewhere, and where a number has
// been left out.
struct ReadoutHit
{
    BandGraphDrag kind = BandGraphDrag::none;
    int index = 0;
    juce::Rectangle<float> box;
};
ReadoutHit readoutAt (const BandGraphGeometry&, const BandGraphSnapshot&, juce::Point<float>);

// The band whose reduction number is drawn at a point (on its plate), or -1.
int reductionNumberAt (const BandGraphGeometry&, const BandGraphSnapshot&, juce::Point<float>);

// A frequency as the window shows it, with its unit and at most three figures:
// "40 Hz", "160 Hz", "4.0 kHz", "11 kHz".
juce::String crossoverLabel (float hz);

// Where each crossover's label goes, or an empty rectangle for one that is dropped.
// Labels never overlap: the dragged crossover's label always shows, then the others
// from low to high, each dropped if it would touch one already placed.
std::array<juce::Rectangle<float>, params::kNumCrossovers> crossoverLabelAreas (const BandGraphGeometry&, const BandGraphSnapshot&);
} // namespace bandgraphpainter
