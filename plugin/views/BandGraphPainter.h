#pragma once

#include "BandGraphGeometry.h"
#include "MultibandGraph.h"

// Everything the band graph shows, gathered once per paint.
struct BandGraphSnapshot
{
    struct Band
    {
        bool bypassed = false, soloed = false;
        float thresholdDb = 0.0f, levelDb = -40.0f;
    };

    float edges[params::kNumBands + 1] {};
    Band bands[params::kNumBands];
    float levelAllDb = 0.0f;
    bool allSolo = false;
    MultibandGraph::Drag drag = MultibandGraph::Drag::none;
    int dragIndex = 0;
    const float* spectrumDb = nullptr;     // 420 display points
    const float* levelDisplayDb = nullptr; // 5 bands
    const float* grDisplayDb = nullptr;    // 5 bands
};

// Draws the band graph: grid, each band's slice of the spectrum with its gain reduction,
// fader, threshold, caption and buttons, "SOLO ALL" and the crossover markers.
namespace bandgraphpainter
{
void paint (juce::Graphics& g, const BandGraphGeometry& geometry, const BandGraphSnapshot& snapshot);

// A crossover's label: "160", "4.00k", "11.0k".
juce::String crossoverLabel (float hz);
} // namespace bandgraphpainter
