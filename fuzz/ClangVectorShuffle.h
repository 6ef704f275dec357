#pragma once

// libFuzzer needs clang, and clang lacks GCC's __builtin_shuffle, which the engine's
// vector lanes use. This forced include gives clang the same element selection (indices
// wrap as GCC's do) so the fuzzers build from the unchanged sources; it is slow, and
// only the fuzz build sees it.
#if defined(__clang__)
template <typename Vector, typename Indices>
inline Vector __builtin_shuffle (Vector a, Indices mask) noexcept
{
    constexpr int n = (int) (sizeof (Vector) / sizeof (a[0]));
    Vector result {};
    for (int i = 0; i < n; ++i)
        result[i] = a[mask[i] & (n - 1)];
    return result;
}

template <typename Vector, typename Indices>
inline Vector __builtin_shuffle (Vector a, Vector b, Indices mask) noexcept
{
    constexpr int n = (int) (sizeof (Vector) / sizeof (a[0]));
    Vector result {};
    for (int i = 0; i < n; ++i)
    {
        const int k = mask[i] & (2 * n - 1);
        result[i] = k < n ? a[k] : b[k - n];
    }
    return result;
}
#endif
