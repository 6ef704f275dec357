#pragma once

#include "ParameterTable.h"

#include <array>

// Where the linked thresholds go when the user moves one: every other band by the same
// number of dB, each held to the threshold range. Each band is placed from where it stood
// when the gesture began, so a band held at the range's end on the way out regains its
// spacing on the way back.
class ThresholdLink
{
public:
    static constexpr int kBands = params::kNumBands;
    using Thresholds = std::array<float, kBands>;

    // Every band where it stands as the gesture begins.
    explicit ThresholdLink (const Thresholds& atGestureStart) noexcept : anchors (atGestureStart) {}

    // Every band's threshold with the band lead at db (lead itself at db, as given).
    Thresholds withLeadAt (int lead, float db) const noexcept;

private:
    Thresholds anchors;
};
