#include "MagnitudeSpectrum.h"

#include <gtest/gtest.h>

#include <vector>

// The packed half-size transform gives the same magnitudes as JUCE's complex FFT of the
// whole size, from the smallest size to the analyser's, DC and Nyquist included.
TEST (MagnitudeSpectrum, MatchesAFullSizeTransform)
{
    for (const int order : { 2, 3, 7, 13 })
    {
        const int n = 1 << order;
        juce::Random random (order);
        std::vector<float> input ((size_t) n), full (2 * (size_t) n, 0.0f), magnitudes ((size_t) n / 2 + 1);
        for (int k = 0; k < n; ++k)
            input[(size_t) k] = full[(size_t) k] = random.nextFloat() * 2.0f - 1.0f + (k % 3 == 0 ? 0.25f : 0.0f);

        MagnitudeSpectrum spectrum (order);
        ASSERT_EQ (spectrum.size(), n);
        spectrum.perform (input.data(), magnitudes.data());
        juce::dsp::FFT (order).performFrequencyOnlyForwardTransform (full.data());

        float largest = 0.0f;
        for (int k = 0; k <= n / 2; ++k)
            largest = std::max (largest, full[(size_t) k]);
        for (int k = 0; k <= n / 2; ++k)
            EXPECT_NEAR (magnitudes[(size_t) k], full[(size_t) k], 2.0e-6f * largest) << "order " << order << " bin " << k;
    }
}
