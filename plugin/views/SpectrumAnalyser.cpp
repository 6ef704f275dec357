#include "SpectrumAnalyser.h"

#include <array>
#include <cmath>

namespace
{
constexpr float kRiseCoefficient = 0.6f;
constexpr float kFallCoefficient = 0.18f;
constexpr float kLevelFallDb = 0.6f;
constexpr float kReductionFallDb = 0.25f;

double power (const float* m, int bin) noexcept { return (double) m[bin] * (double) m[bin]; }
} // namespace

SpectrumAnalyser::SpectrumAnalyser()
{
    for (int n = 0; n < kSize; ++n)
        window[n] = 0.5f - 0.5f * std::cos ((float) n * 6.2831855f * (1.0f / 8192.0f));
    std::fill (std::begin (spectrumDb), std::end (spectrumDb), -120.0f);
    std::fill (std::begin (levelDisplayDb), std::end (levelDisplayDb), -120.0f);
    std::fill (std::begin (grDisplayDb), std::end (grDisplayDb), 0.0f);
    for (auto& channel : channelGrDisplayDb)
        std::fill (std::begin (channel), std::end (channel), 0.0f);
    std::fill (std::begin (windowed), std::end (windowed), 0.0f);
    std::fill (std::begin (pointDb), std::end (pointDb), -120.0f);
}

double SpectrumAnalyser::pointHz (int i) noexcept
{
    // Every tick and every frame asks for all of them.
    static const auto table = [] {
        std::array<double, kPoints> hz {};
        for (int k = 0; k < kPoints; ++k)
            hz[(size_t) k] = 30.0 * std::pow (666.6666666666666, (double) k / 419.0);
        return hz;
    }();
    return table[(size_t) i];
}

float SpectrumAnalyser::pointLevelDb (const float* m, double sampleRate, int i) noexcept
{
    const double f = pointHz (i);
    const double binHz = sampleRate / kSize;
    const double e = f / binHz;
    const double hi = e * 1.03, lo = e / 1.03;

    double p = 0.0;
    if (hi - lo < 1.5)
    {
        // Few bins per point: interpolate the power between the two nearest bins.
        const int l = juce::jlimit (1, kSize / 2 - 2, (int) std::floor (e));
        const double t = juce::jlimit (0.0, 1.0, e - l);
        p = power (m, l) + (power (m, l + 1) - power (m, l)) * t;
    }
    else
    {
        // Many bins per point: the mean power over about +-3 %.
        const int a = juce::jlimit (1, kSize / 2 - 1, (int) std::floor (lo));
        const int b = juce::jlimit (a, kSize / 2 - 1, (int) std::ceil (hi));
        for (int k = a; k <= b; ++k)
            p += power (m, k);
        p /= (double) (b - a + 1);
    }

    // 4 / 8192 turns a Hann-windowed, bin-centred sine's magnitude into its amplitude.
    const float amplitude = (float) std::sqrt (p) * 4.0f / 8192.0f;
    return 20.0f * log10f (amplitude + 1e-9f) + (float) (3.0 * std::log2 (f / 1000.0));
}

bool SpectrumAnalyser::tick (const std::atomic<float>* ring, int writePos, double sampleRate, const BandReadings& bands) noexcept
{
    bool sameInput = sampleRate == analysedSampleRate;
    for (int n = 0; n < kSize; ++n)
    {
        const float v = ring[(writePos + n) & (kSize - 1)].load (std::memory_order_relaxed) * window[n];
        sameInput = sameInput && v == windowed[n];
        windowed[n] = v;
    }

    if (! sameInput)
    {
        fft.perform (windowed, magnitudes);
        for (int i = 0; i < kPoints; ++i)
            pointDb[i] = pointLevelDb (magnitudes, sampleRate, i);
        analysedSampleRate = sampleRate;
    }

    bool changed = false;
    const auto update = [&changed] (float& shown, float next) {
        changed = changed || next != shown;
        shown = next;
    };
    for (int i = 0; i < kPoints; ++i)
    {
        const float c = pointDb[i] > spectrumDb[i] ? kRiseCoefficient : kFallCoefficient;
        update (spectrumDb[i], spectrumDb[i] + (pointDb[i] - spectrumDb[i]) * c);
    }

    const auto fall = [&update] (float& shown, float reading) { update (shown, std::max (reading, shown - kReductionFallDb)); };
    for (int b = 0; b < kBands; ++b)
    {
        update (levelDisplayDb[b], std::max (bands.levelDb[b], levelDisplayDb[b] - kLevelFallDb));
        fall (grDisplayDb[b], bands.gainReductionDb[b]);
        for (int c = 0; c < kChannels; ++c)
            fall (channelGrDisplayDb[c][b], bands.channelGainReductionDb[c][b]);
    }
    return changed;
}
