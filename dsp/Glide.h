#pragma once

// Whatever a listener hears change glides there, so no move clicks: every level, every
// crossover and the bypass's fade follow a one-pole towards where the settings put them,
// with this time constant in seconds.
namespace glide
{
constexpr double kSeconds = 0.02;
} // namespace glide
