#pragma once

#include "EngineParameters.h"

#include <cmath>

// How a band's two detector channels are told apart where their reductions differ (the
// window's letters and names, the renderer's report): in the readings' channel order.
struct DetectorChannels
{
    static constexpr int kCount = 2;
    const char* letters[kCount];
    const char* names[kCount];
};

namespace detectorchannels
{
inline constexpr DetectorChannels kLeftRight { { "L", "R" }, { "left", "right" } };
inline constexpr DetectorChannels kMidSide { { "M", "S" }, { "mid", "side" } };

// The channels a stereo mode's detectors read, or nullptr for Linked: one detector, its
// reduction drawn as one.
inline const DetectorChannels* of (StereoMode mode) noexcept
{
    switch (mode)
    {
        case StereoMode::unlinked:
            return &kLeftRight;
        case StereoMode::midSide:
            return &kMidSide;
        case StereoMode::linked:
            break;
    }
    return nullptr;
}

// Two reductions in dB closer than a shown figure's last digit read as one.
inline bool readAsOne (float a, float b) noexcept
{
    return std::abs (a - b) <= 0.05f;
}
} // namespace detectorchannels
