#pragma once

#include "DetectorChannels.h"
#include "ParameterTable.h"

#include <algorithm>
#include <iterator>

// What a press in the band graph has taken hold of.
enum class BandGraphDrag
{
    none,
    crossover,
    threshold,
    level
};

// Everything the band graph shows, gathered once per paint.
struct BandGraphSnapshot
{
    struct Band
    {
        bool bypassed = false, soloed = false;
        float thresholdDb = 0.0f, levelDb = -40.0f;

        bool operator== (const Band& o) const noexcept
        {
            return bypassed == o.bypassed && soloed == o.soloed && thresholdDb == o.thresholdDb && levelDb == o.levelDb;
        }
    };

    float edges[params::kNumBands + 1] {};
    Band bands[params::kNumBands];
    float levelAllDb = 0.0f;
    bool allSolo = false;
    BandGraphDrag drag = BandGraphDrag::none;
    int dragIndex = 0;
    const float* spectrumDb = nullptr;     // 420 display points
    const float* levelDisplayDb = nullptr; // 5 bands
    const float* grDisplayDb = nullptr;    // 5 bands
    // Each band's reduction on each detector channel, and those channels: nullptr for one
    // detector (Linked), whose reduction is drawn as one.
    const float (*channelGrDisplayDb)[params::kNumBands] = nullptr; // 2 channels
    const DetectorChannels* channels = nullptr;

    // Whether the controls shown (everything but the analyser's readings) are the same.
    bool sameControls (const BandGraphSnapshot& o) const noexcept
    {
        return std::equal (std::begin (edges), std::end (edges), std::begin (o.edges))
            && std::equal (std::begin (bands), std::end (bands), std::begin (o.bands))
            && levelAllDb == o.levelAllDb && allSolo == o.allSolo && drag == o.drag && dragIndex == o.dragIndex
            && channels == o.channels;
    }
};
