#pragma once

// Whatever a listener hears change glides there, so no move clicks: every level and every
// crossover follows a one-pole towards where the settings put it, with this time constant
// in seconds.
namespace glide
{
constexpr double kSeconds = 0.02;
} // namespace glide
