#pragma once

#include <algorithm>

// Gain-reduction envelope of one band, both values in dB of reduction (0 or more). This is
// the plain form; the engine runs the same arithmetic in vector lanes (BandLanes.h).
struct BandEnvelope
{
    // After sustained compression the slow envelope holds the reduction up: it falls with
    // this many times the band's release time and rises with kSlowAttackSeconds.
    static constexpr double kSlowReleaseFactor = 6.0;
    static constexpr double kSlowAttackSeconds = 0.3;

    // The one-pole coefficients: of an attack or release time in ms, of the slow
    // envelope's fall for a release time in ms, and of its rise, at a rate in Hz.
    static float coefficient (float ms, double sampleRate) noexcept;
    static float slowReleaseCoefficient (float releaseMs, double sampleRate) noexcept;
    static float slowAttackCoefficient (double sampleRate) noexcept;

    float fast = 0.0f;
    float slow = 0.0f;

    // Plain attack/release smoothing; `slow` simply mirrors `fast`.
    inline float manual (float gr, float att, float rel) noexcept
    {
        const float k = fast < gr ? att : rel;
        fast = k * fast + (1.0f - k) * gr;
        slow = fast;
        return fast;
    }

    // Program-dependent release: after sustained compression the reduction only falls at
    // the band's release rate down to 60 % of the slow envelope, which falls with the
    // coefficient relSlow and rises with c300 (slowReleaseCoefficient, slowAttackCoefficient).
    inline float automatic (float gr, float att, float rel, float relSlow, float c300) noexcept
    {
        if (gr > fast)
        {
            fast = att * fast + (1.0f - att) * gr;
        }
        else
        {
            const float floor = std::min (0.6f * slow, fast);
            fast = floor + (fast - floor) * rel;
        }
        const float k = slow < fast ? c300 : relSlow;
        slow = k * slow + (1.0f - k) * fast;
        return fast;
    }
};
