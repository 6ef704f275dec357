#pragma once

#include "ParameterTable.h"
#include "SpectrumAnalyser.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the band graph puts things, from its size alone: the plot area, the log-frequency,
// dB and fader scales in both directions, and the areas the mouse can hit. Single-precision
// pixels.
struct BandGraphGeometry
{
    static constexpr float kPlotLeft = 44.0f;
    static constexpr float kPlotTop = 66.0f;
    static constexpr float kLowestHz = 30.0f;
    static constexpr float kHighestHz = 20000.0f;
    static constexpr float kLogSpan = 6.50229025f; // ln (kHighestHz / kLowestHz)
    // The dB axis is the threshold's range: its top at the plot's top.
    static constexpr params::Range kDbScale = params::kThreshold.ranges[0];
    // A fader shows "All Bands" plus the band's level on the level's own range.
    static constexpr params::Range kFaderScale = params::kLevel.ranges[0];
    static constexpr float kFaderSpanDb = kFaderScale.max - kFaderScale.min;
    // The fader's track starts this far below the plot's top.
    static constexpr float kFaderTop = kPlotTop + 6.0f;

    BandGraphGeometry (float width, float height) noexcept;

    // x of a frequency in Hz: 30 Hz at the plot's left edge, 20 kHz at its right.
    float x (float hz) const noexcept;
    // x of the analyser's display point i, worked out once for the size: the curves use
    // every point on every frame.
    float pointX (int i) const noexcept { return pointXs[(size_t) i]; }
    // The frequency in Hz at x, held to 30 Hz to 20 kHz.
    float hzAt (float x) const noexcept;
    // y of a level in dB: 0 dB at the plot's top, -60 dB or less at its bottom.
    float y (float db) const noexcept;
    // The level in dB at y, held to the dB axis.
    float dbAt (float y) const noexcept;

    // The plot: the spectrum, gain reduction, thresholds and faders, and nothing else.
    juce::Rectangle<float> plotArea() const noexcept { return { kPlotLeft, kPlotTop, plotW, plotH }; }

    // The fader's track: its top is kFaderTop, its height plotH - 6.
    float trackHeight() const noexcept { return plotH - 6.0f; }
    // How far up its track a band's fader stands, 0 (off) to 1, for its level and the
    // "All Bands" offset.
    static float faderFraction (float levelDb, float levelAllDb) noexcept;
    // y of a fader standing at a fraction of its track.
    float faderY (float fraction) const noexcept;
    // The shown level (offset included) at y on a fader's track, unclamped.
    float faderDbAt (float y) const noexcept;

    // Hit areas; each is larger than what is drawn, so small targets stay easy to grab.
    bool inSoloAll (juce::Point<float> p) const noexcept;
    bool inCrossover (juce::Point<float> p, float edgeHz) const noexcept;
    // Whether the band from xL to xR is wide enough for its name and buttons; a narrower
    // one has neither.
    static bool holdsBandButtons (float xL, float xR) noexcept { return xR - xL >= 64.0f; }
    bool inSolo (juce::Point<float> p, float cx) const noexcept;
    bool inBypass (juce::Point<float> p, float cx) const noexcept;
    bool inFader (juce::Point<float> p, float xR) const noexcept;
    bool nearThresholdOnPress (juce::Point<float> p, float thresholdDb) const noexcept;
    bool nearThresholdOnHover (juce::Point<float> p, float thresholdDb) const noexcept;

    float pw, ph, plotW, plotH, bottom;

private:
    std::array<float, SpectrumAnalyser::kPoints> pointXs;
};
