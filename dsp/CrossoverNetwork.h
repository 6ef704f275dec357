#pragma once

#include "Biquad.h"

#include <atomic>

// Splits each of up to two channels into five bands with four Linkwitz-Riley (LR4)
// crossovers. Bands already split off pass an all-pass at every later crossover, so
// the five bands always sum to an all-pass copy of the input.
class CrossoverNetwork
{
public:
    static constexpr int kChannels = 2;
    static constexpr int kCrossovers = 4;
    static constexpr int kBands = 5;
    static constexpr int kSections = 2;

    // Each effective frequency is at least this factor above the one below it.
    static constexpr float kSpacing = 1.2f;
    // User frequencies above this fraction of the sample rate are lowered to it.
    static constexpr double kCapFraction = 0.45;
    // At very low rates the spacing could push a crossover to or past Nyquist, where the
    // sections become unstable; nothing is allowed above this fraction of the rate.
    static constexpr double kStableFraction = 0.49;

    CrossoverNetwork() noexcept;

    // The frequencies actually used for the user's crossover values at a sample rate.
    static void effectiveFrequencies (const float (&userHz)[kCrossovers], double sampleRate,
                                      float (&effectiveHz)[kCrossovers]) noexcept;

    // Recomputes the coefficients only when an effective frequency differs from the ones
    // in use (or after invalidate). Filter states carry on. Audio or preparation thread.
    void update (const float (&userHz)[kCrossovers], double sampleRate) noexcept;

    // Forces the next update to recompute, e.g. for a new sample rate.
    void invalidate() noexcept;

    void clearState() noexcept;

    // Splits one sample of one channel into band[0..4][channel].
    inline void split (float x, int channel, float (&band)[kBands][kChannels]) noexcept
    {
        float r = x;
        for (int j = 0; j < kCrossovers; ++j)
        {
            auto& lp = splitLp[channel][j];
            auto& hp = splitHp[channel][j];
            const float lo = lp[1].process (lp[0].process (r));
            const float hi = hp[1].process (hp[0].process (r));
            band[j][channel] = lo;

            for (int k = 0; k < j; ++k)
            {
                auto& clp = compLp[channel][j][k];
                auto& chp = compHp[channel][j][k];
                const float v = band[k][channel];
                band[k][channel] = clp[1].process (clp[0].process (v)) + chp[1].process (chp[0].process (v));
            }
            r = hi;
        }
        band[kBands - 1][channel] = r;
    }

    // Zeroes every filter state if any went non-finite (NaN or infinite input), so a bad
    // block cannot poison the network for ever. Returns true if it had to.
    bool recoverFromNonFinite() noexcept;

    // Effective frequency of crossover j (0..3) in Hz, -1 before the first update.
    // Safe to read from any thread; a reader may see a mix of old and new values.
    float frequency (int j) const noexcept { return crossoverHz[j].load (std::memory_order_relaxed); }

    // How many times the coefficients have been recomputed.
    int coefficientUpdates() const noexcept { return updates; }

    Biquad splitLp[kChannels][kCrossovers][kSections];
    Biquad splitHp[kChannels][kCrossovers][kSections];
    Biquad compLp[kChannels][kCrossovers][kCrossovers][kSections];
    Biquad compHp[kChannels][kCrossovers][kCrossovers][kSections];

private:
    template <typename Fn> void forEachSection (Fn&& fn) noexcept;

    std::atomic<float> crossoverHz[kCrossovers];
    int updates = 0;
};
