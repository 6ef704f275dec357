#include "MagnitudeSpectrum.h"

#include <cmath>

MagnitudeSpectrum::MagnitudeSpectrum (int order)
    : half (1 << (order - 1)), fft (order - 1), packed ((size_t) half), transformed ((size_t) half), twiddles ((size_t) half)
{
    jassert (order >= 2);
    for (int k = 0; k < half; ++k)
        twiddles[(size_t) k] = std::complex<float> (std::polar (1.0, -juce::MathConstants<double>::pi * k / half));
}

void MagnitudeSpectrum::perform (const float* input, float* magnitudes) noexcept
{
    for (int m = 0; m < half; ++m)
        packed[(size_t) m] = { input[2 * m], input[2 * m + 1] };
    fft.perform (packed.data(), transformed.data(), false);

    // Even samples' spectrum E and odd samples' O from Z and its mirror; X = E + W^k O.
    for (int k = 0; k <= half; ++k)
    {
        const auto z = transformed[(size_t) (k % half)];
        const auto mirror = std::conj (transformed[(size_t) ((half - k) % half)]);
        const auto even = 0.5f * (z + mirror);
        const auto diff = z - mirror;
        const std::complex<float> odd { 0.5f * diff.imag(), -0.5f * diff.real() }; // (z - mirror) / 2i
        const auto twiddle = k < half ? twiddles[(size_t) k] : std::complex<float> (-1.0f, 0.0f);
        const auto x = even + twiddle * odd;
        magnitudes[k] = std::sqrt (x.real() * x.real() + x.imag() * x.imag());
    }
}
