#pragma once

#include <cstdint>
#include <cstring>

// A NaN or an infinity from a host or a damaged file would otherwise reach the output for
// a whole block and every meter after it. Replacing each one with silence keeps the rest
// of the block as it was. The test rides along in loops that read every sample anyway
// (the analyser feed, the output meter), so finite audio costs no pass of its own.
namespace nonfinite
{
// OR these together over samples; any() then says whether one was NaN or infinite. A
// sample's exponent bits plus one exponent step carry into the top bit only when they
// were all ones. Integer operations only, so the loops vectorise.
inline std::uint32_t flag (float sample) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &sample, sizeof (bits));
    return (bits & 0x7f800000u) + 0x00800000u;
}

inline bool any (std::uint32_t flags) noexcept { return (flags & 0x80000000u) != 0; }

// Sets every sample that is not a finite number to 0 and returns how many there were.
inline int silence (float* samples, int numSamples) noexcept
{
    int found = 0;
    for (int i = 0; i < numSamples; ++i)
        if (any (flag (samples[i])))
        {
            samples[i] = 0.0f;
            ++found;
        }
    return found;
}
} // namespace nonfinite
