#include "BandGraphGeometry.h"

#include <cmath>

namespace
{
bool within (float v, float lo, float hi) noexcept { return v >= lo && v < hi; }
} // namespace

BandGraphGeometry::BandGraphGeometry (float width, float height) noexcept
    : pw (std::max (width - 20.0f, 0.0f)),
      ph (std::max (height - 8.0f, 0.0f)),
      plotW (std::max (0.0f, std::max (0.0f, pw - 34.0f) - 12.0f)),
      plotH (std::max (0.0f, std::max (0.0f, ph - 62.0f) - 26.0f)),
      bottom (kPlotTop + plotH)
{
    for (int i = 0; i < SpectrumAnalyser::kPoints; ++i)
        pointXs[(size_t) i] = x ((float) SpectrumAnalyser::pointHz (i));
}

float BandGraphGeometry::x (float hz) const noexcept
{
    const float l = hz < kLowestHz ? 0.0f : std::log (std::min (hz, kHighestHz) / kLowestHz);
    return kPlotLeft + plotW * l / kLogSpan;
}

float BandGraphGeometry::hzAt (float px) const noexcept
{
    const float u = (px - kPlotLeft) / plotW;
    return u < 0.0f ? kLowestHz : kLowestHz * std::pow (kHighestHz / kLowestHz, std::min (u, 1.0f));
}

float BandGraphGeometry::y (float db) const noexcept
{
    return kPlotTop + plotH * juce::jlimit (0.0f, 1.0f, db / kDbScale.min);
}

float BandGraphGeometry::dbAt (float py) const noexcept
{
    const float t = (py - kPlotTop) * kDbScale.min / plotH;
    return t < kDbScale.min ? kDbScale.min : std::min (t, kDbScale.max);
}

float BandGraphGeometry::faderFraction (float levelDb, float levelAllDb) noexcept
{
    if (levelDb <= params::kLevel.offAtOrBelow)
        return 0.0f;
    const float s = levelAllDb + levelDb;
    const float shown = s < kFaderScale.min ? 0.0f : std::min (s, kFaderScale.max) - kFaderScale.min;
    return juce::jlimit (0.0f, 1.0f, shown / kFaderSpanDb);
}

float BandGraphGeometry::faderY (float fraction) const noexcept
{
    return kFaderTop + trackHeight() - fraction * trackHeight();
}

float BandGraphGeometry::faderDbAt (float py) const noexcept
{
    const float trackH = trackHeight();
    return (kFaderTop + trackH - py) * kFaderSpanDb / trackH + kFaderScale.min;
}

bool BandGraphGeometry::inSoloAll (juce::Point<float> p) const noexcept
{
    const float sx = kPlotLeft + plotW * 0.5f - 36.0f;
    return within (p.x, sx, sx + 72.0f) && within (p.y, 8.0f, 27.0f);
}

bool BandGraphGeometry::inCrossover (juce::Point<float> p, float edgeHz) const noexcept
{
    const float xc = x (edgeHz);
    return within (p.x, xc - 10.0f, xc + 10.0f) && within (p.y, 22.0f, 42.0f);
}

bool BandGraphGeometry::inSolo (juce::Point<float> p, float cx) const noexcept
{
    return within (p.x, cx - 29.0f, cx - 7.0f) && within (p.y, 41.0f, 59.0f);
}

bool BandGraphGeometry::inBypass (juce::Point<float> p, float cx) const noexcept
{
    return within (p.x, cx - 8.0f, cx + 28.0f) && within (p.y, 41.0f, 59.0f);
}

bool BandGraphGeometry::inFader (juce::Point<float> p, float xR) const noexcept
{
    return within (p.x, xR - 26.0f, xR - 2.0f) && within (p.y, 64.0f, 64.0f + std::max (0.0f, plotH + 10.0f));
}

bool BandGraphGeometry::nearThresholdOnPress (juce::Point<float> p, float thresholdDb) const noexcept
{
    return within (p.x, kPlotLeft, kPlotLeft + plotW) && within (p.y, 60.0f, 72.0f + plotH)
        && std::abs (p.y - y (thresholdDb)) < 9.0f;
}

bool BandGraphGeometry::nearThresholdOnHover (juce::Point<float> p, float thresholdDb) const noexcept
{
    return within (p.x, kPlotLeft, kPlotLeft + plotW) && within (p.y, kPlotTop, kPlotTop + plotH)
        && std::abs (p.y - y (thresholdDb)) < 9.0f;
}
