#pragma once

#include "Biquad.h"
#include "CrossoverGlide.h"
#include "LaneSection.h"
#include "ParameterTable.h"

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

    // A crossover that moves glides in steps of this many samples: each step's
    // coefficients are computed once and every section moves towards them on every sample.
    static constexpr int kGlideStep = CrossoverGlide::kStep;

    CrossoverNetwork() noexcept;

    // The frequencies actually used for the user's crossover values at a sample rate.
    static void effectiveFrequencies (const float (&userHz)[kCrossovers], double sampleRate,
                                      float (&effectiveHz)[kCrossovers]) noexcept;

    // Sets the effective frequencies to go to. After invalidate they apply at once;
    // otherwise every crossover that moved glides there (a glide under way turns towards
    // them at its next step), its filter states carried over, re-expressed for the moving
    // coefficients (see SectionRetune). Costs nothing when nothing moved. Audio or
    // preparation thread.
    void update (const float (&userHz)[kCrossovers], double sampleRate) noexcept;

    // Forces the next update to apply at once, e.g. for a new sample rate.
    void invalidate() noexcept;

    // For the code that runs the sections: samples left in the glide's current step, 0
    // when no crossover glides. While one does, every section takes its stage's step
    // before each sample (CrossoverSplit.h), and glideStepRan is told of each run; when
    // that ends the step, the coefficients change (exact for where the step ended, with
    // the next step's increments), so the sections are stored before and loaded after.
    // (Out of line: the per-instruction-set builds call them, and may define nothing shared.)
    int glideStepSamplesLeft() const noexcept;
    void glideStepRan (int samples) noexcept;

    void clearState() noexcept;

    // The low-pass and high-pass section of crossover j as currently computed.
    Biquad lowPass (int j) const noexcept;
    Biquad highPass (int j) const noexcept;

    // Butterworth sections (Q = 1/sqrt 2) for one crossover frequency, in double
    // precision narrowed to float; and the same for a prewarped cutoff, tan (pi f / fs).
    static void butterworth (double hz, double sampleRate, Biquad& lowPassOut, Biquad& highPassOut) noexcept;
    static void butterworthWarped (double cutoff, Biquad& lowPassOut, Biquad& highPassOut) noexcept;

    // Zeroes every filter state if any went non-finite (NaN or infinite input), so a bad
    // block cannot poison the network for ever. Returns true if it had to.
    bool recoverFromNonFinite() noexcept;

    // Effective frequency of crossover j (0..3) in Hz, -1 before the first update; while
    // it glides, where the current step ends.
    float frequency (int j) const noexcept { return crossoverHz[j]; }

    // How many times the coefficients have been recomputed (once per glide step).
    int coefficientUpdates() const noexcept { return updates; }

private:
    friend struct CrossoverStages;

    Biquad splitSection (int j, int lane) const noexcept;
    // Every crossover that has not arrived takes its glide's next step.
    void beginGlideStep() noexcept;

    // Stage j holds every section of crossover j, two in cascade: in lanes 0-3 its low-
    // and high-pass for both channels ("split"), and in lanes 4k + 4 to 4k + 7 its
    // all-pass applied to lower band k ("comp jk"). All run side by side.
    SectionLanes stages[kCrossovers][kSections];
    // Per stage, how its sections move on each sample of a glide step (0 when it holds).
    SectionSteps steps[kCrossovers];
    CrossoverGlide glides[kCrossovers];
    bool moving[kCrossovers] {};

    float crossoverHz[kCrossovers];
    float targetHz[kCrossovers];
    int stepSamplesLeft = 0;
    int updates = 0;
};
