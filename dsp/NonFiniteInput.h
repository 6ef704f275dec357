#pragma once

#include <cstdint>
#include <cstring>

// A NaN or an infinity from a host or a damaged file would otherwise reach the output for
// a whole block and every meter after it. Replacing each one with silence keeps the rest
// of the block as it was.
namespace nonfinite
{
// Sets every sample that is not a finite number to 0 and returns how many there were.
// Tests the exponent bits rather than calling std::isfinite, so the loop stays branch-free
// and vectorises; a block of finite samples is only read.
inline int silence (float* samples, int numSamples) noexcept
{
    constexpr std::uint32_t kExponent = 0x7f800000u;
    int found = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof (bits));
        found += (bits & kExponent) == kExponent ? 1 : 0;
    }
    if (found == 0)
        return 0;
    for (int i = 0; i < numSamples; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof (bits));
        if ((bits & kExponent) == kExponent)
            samples[i] = 0.0f;
    }
    return found;
}
} // namespace nonfinite
