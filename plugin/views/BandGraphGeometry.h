#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the band graph puts things, from its size alone: the plot area, the log-frequency
// and dB mappings, and the areas the mouse can hit. Single-precision pixels.
struct BandGraphGeometry
{
    static constexpr float kPlotLeft = 44.0f;
    static constexpr float kPlotTop = 66.0f;
    static constexpr float kLogSpan = 6.50229025f; // ln (20000 / 30)

    BandGraphGeometry (float width, float height) noexcept;

    // x of a frequency in Hz: 30 Hz at the plot's left edge, 20 kHz at its right.
    float x (float hz) const noexcept;
    // y of a level in dB: 0 dB at the plot's top, -60 dB or less at its bottom.
    float y (float db) const noexcept;

    // The fader's track: its top is 72, its height plotH - 6.
    float trackHeight() const noexcept { return plotH - 6.0f; }

    // Hit areas; each is larger than what is drawn, so small targets stay easy to grab.
    bool inSoloAll (juce::Point<float> p) const noexcept;
    bool inCrossover (juce::Point<float> p, float edgeHz) const noexcept;
    bool inSolo (juce::Point<float> p, float cx) const noexcept;
    bool inBypass (juce::Point<float> p, float cx) const noexcept;
    bool inFader (juce::Point<float> p, float xR) const noexcept;
    bool nearThresholdOnPress (juce::Point<float> p, float thresholdDb) const noexcept;
    bool nearThresholdOnHover (juce::Point<float> p, float thresholdDb) const noexcept;

    float pw, ph, plotW, plotH, bottom;
};
