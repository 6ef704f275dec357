#pragma once

#include <cmath>
#include <complex>
#include <vector>

namespace testing_support
{
// In-place radix-2 FFT; size must be a power of two.
inline void fft (std::vector<std::complex<double>>& x)
{
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const double angle = -2.0 * M_PI / (double) len;
        const std::complex<double> step (std::cos (angle), std::sin (angle));
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w (1.0);
            for (size_t k = 0; k < len / 2; ++k, w *= step)
            {
                const auto u = x[i + k];
                const auto v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
            }
        }
    }
}

// Magnitudes in dB of the first half of the spectrum of a real signal.
inline std::vector<double> magnitudeDb (const std::vector<float>& signal)
{
    std::vector<std::complex<double>> x (signal.begin(), signal.end());
    fft (x);
    std::vector<double> db (x.size() / 2 + 1);
    for (size_t k = 0; k < db.size(); ++k)
        db[k] = 20.0 * std::log10 (std::abs (x[k]) + 1e-30);
    return db;
}
} // namespace testing_support
