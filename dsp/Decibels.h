#pragma once

#include <algorithm>
#include <cmath>

namespace decibels
{
// Level meters floor at -120 dB, which stands for silence.
constexpr float kMeterFloorDb = -120.0f;

// Gain in dB to a linear factor; anything at -100 dB or below is silence.
inline float toGain (float db) noexcept
{
    return db > -100.0f ? std::pow (10.0f, db * 0.05f) : 0.0f;
}

// Peak magnitude to a meter reading in dB, floored at -120.
inline float toMeterDb (float magnitude) noexcept
{
    return magnitude > 0.0f ? std::max (20.0f * std::log10 (magnitude), kMeterFloorDb) : kMeterFloorDb;
}

// One-pole smoothing coefficient for a time constant in seconds.
inline float smoothingCoefficient (double seconds, double sampleRate) noexcept
{
    return (float) std::exp (-1.0 / (std::max (seconds, 0.00001) * sampleRate));
}
} // namespace decibels
