#pragma once

#include <algorithm>

// Gain-reduction envelope of one band, both values in dB of reduction (0 or more).
struct BandEnvelope
{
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
    // the band's release rate down to 60 % of the slow envelope, which itself falls with
    // six times the release time (relSlow) and rises with the 0.3 s coefficient (c300).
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
