#pragma once

#include "Biquad.h"
#include "LaneSection.h"
#include "ParameterTable.h"

#include <atomic>

class SectionRetune;

// Splits each of up to two channels into five bands with four Linkwitz-Riley (LR4)
// crossovers. Bands already split off pass an all-pass at every later crossover, so
// the five bands always sum to an all-pass copy of the input. Both channels and both
// halves of each crossover run in the lanes of one vector; every lane computes exactly
// what a scalar section would.
class CrossoverNetwork
{
public:
    static constexpr int kChannels = 2;
    static constexpr int kCrossovers = 4;
    static constexpr int kBands = params::kNumBands;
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
    // in use (or after invalidate). Filter states carry on, re-expressed for the new
    // coefficients of a crossover that moved (see SectionRetune). Audio or preparation
    // thread.
    void update (const float (&userHz)[kCrossovers], double sampleRate) noexcept;

    // Forces the next update to recompute, e.g. for a new sample rate.
    void invalidate() noexcept;

    void clearState() noexcept;

    // The low-pass and high-pass section of crossover j as currently computed.
    Biquad lowPass (int j) const noexcept;
    Biquad highPass (int j) const noexcept;

    // Butterworth sections (Q = 1/sqrt 2) for one crossover frequency, in double
    // precision narrowed to float.
    static void butterworth (double hz, double sampleRate, Biquad& lowPassOut, Biquad& highPassOut) noexcept;

    // Zeroes every filter state if any went non-finite (NaN or infinite input), so a bad
    // block cannot poison the network for ever. Returns true if it had to.
    bool recoverFromNonFinite() noexcept;

    // Effective frequency of crossover j (0..3) in Hz, -1 before the first update.
    // Safe to read from any thread; a reader may see a mix of old and new values.
    float frequency (int j) const noexcept { return crossoverHz[j].load (std::memory_order_relaxed); }

    // How many times the coefficients have been recomputed.
    int coefficientUpdates() const noexcept { return updates; }

private:
    friend struct CrossoverStages;

    Biquad splitSection (int j, int lane) const noexcept;

    // Stage j holds every section of crossover j, two in cascade: in lanes 0-3 its low-
    // and high-pass for both channels ("split"), and in lanes 4k + 4 to 4k + 7 its
    // all-pass applied to lower band k ("comp jk"). All run side by side.
    SectionLanes stages[kCrossovers][kSections];

    std::atomic<float> crossoverHz[kCrossovers];
    int updates = 0;
};
