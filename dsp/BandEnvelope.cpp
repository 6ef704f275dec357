#include "BandEnvelope.h"

#include "Decibels.h"

float BandEnvelope::coefficient (float ms, double sampleRate) noexcept
{
    return decibels::smoothingCoefficient (ms * 0.001, sampleRate);
}

float BandEnvelope::slowReleaseCoefficient (float releaseMs, double sampleRate) noexcept
{
    return decibels::smoothingCoefficient (releaseMs * 0.001 * kSlowReleaseFactor, sampleRate);
}

float BandEnvelope::slowAttackCoefficient (double sampleRate) noexcept
{
    return decibels::smoothingCoefficient (kSlowAttackSeconds, sampleRate);
}
