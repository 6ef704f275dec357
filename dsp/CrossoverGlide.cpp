#include "CrossoverGlide.h"

#include "CrossoverNetwork.h"
#include "Glide.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kEndsWithin = 1.0e-3;

double prewarped (double hz, double sampleRate) { return std::tan (hz * kPi / sampleRate); }
} // namespace

void CrossoverGlide::jumpTo (float newHz, double sampleRate) noexcept
{
    rate = sampleRate;
    perStep = std::exp (-kStep / (glide::kSeconds * sampleRate));
    hz = targetHz = newHz;
    cutoff = previousCutoff = prewarped (newHz, sampleRate);
    logCutoff = targetLogCutoff = std::log (cutoff);
    CrossoverNetwork::butterworth (newHz, sampleRate, section[0], section[1]);
    previous[0] = section[0];
    previous[1] = section[1];
}

void CrossoverGlide::glideTo (float newHz) noexcept
{
    if (newHz == targetHz)
        return;
    targetHz = newHz;
    targetLogCutoff = std::log (prewarped (newHz, rate));
}

void CrossoverGlide::step() noexcept
{
    previousCutoff = cutoff;
    previous[0] = section[0];
    previous[1] = section[1];
    if (arrived())
        return;

    logCutoff = targetLogCutoff + (logCutoff - targetLogCutoff) * perStep;
    if (std::abs (logCutoff - targetLogCutoff) < kEndsWithin)
    {
        // Exactly the sections a start at the target has.
        logCutoff = targetLogCutoff;
        hz = targetHz;
        cutoff = prewarped (hz, rate);
        CrossoverNetwork::butterworth (hz, rate, section[0], section[1]);
        return;
    }
    cutoff = std::exp (logCutoff);
    hz = (float) (std::atan (cutoff) * rate / kPi);
    CrossoverNetwork::butterworthWarped (cutoff, section[0], section[1]);
}

SectionRetune CrossoverGlide::retune (int half) const noexcept
{
    return SectionRetune::betweenWarped (previousCutoff, previous[half], cutoff, section[half], half == 1);
}
