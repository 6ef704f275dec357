#include "CrossoverNetwork.h"

#include "SectionRetune.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// Lanes alternate low-pass and high-pass in every group of four that crossover j uses.
void setCoefficients (SectionLanes& s, int j, const Biquad& lp, const Biquad& hp) noexcept
{
    for (int lane = 0; lane < 4 * (j + 1); ++lane)
    {
        const Biquad& c = lane % 2 == 0 ? lp : hp;
        s.b0[lane] = c.b0;
        s.b1[lane] = c.b1;
        s.b2[lane] = c.b2;
        s.a1[lane] = c.a1;
        s.a2[lane] = c.a2;
    }
}

// Lanes as in setCoefficients: each section of stage j moves by (to - from) / kGlideStep
// per sample, its states re-expressed for the moving coefficients a share at a time.
void setSteps (SectionSteps& s, int j, const Biquad (&from)[2], const Biquad (&to)[2], const SectionRetune::Share (&shares)[2]) noexcept
{
    constexpr auto n = (float) CrossoverNetwork::kGlideStep;
    for (int lane = 0; lane < 4 * (j + 1); ++lane)
    {
        const int half = lane % 2;
        s.b0[lane] = (to[half].b0 - from[half].b0) / n;
        s.b1[lane] = (to[half].b1 - from[half].b1) / n;
        s.b2[lane] = (to[half].b2 - from[half].b2) / n;
        s.a1[lane] = (to[half].a1 - from[half].a1) / n;
        s.a2[lane] = (to[half].a2 - from[half].a2) / n;
        s.z2FromZ1[lane] = shares[half].fromZ1;
        s.z2FromZ2[lane] = shares[half].fromZ2;
    }
}
} // namespace

namespace
{
// The sections for w = 2 pi f / fs, from its sine and cosine.
void butterworthFor (double sn, double cs, Biquad& lowPassOut, Biquad& highPassOut) noexcept
{
    const double alpha = sn / 1.41421356;
    const double a0 = 1.0 + alpha;

    lowPassOut.b0 = lowPassOut.b2 = (float) ((1.0 - cs) / 2.0 / a0);
    lowPassOut.b1 = (float) ((1.0 - cs) / a0);
    highPassOut.b0 = highPassOut.b2 = (float) ((1.0 + cs) / 2.0 / a0);
    highPassOut.b1 = (float) (-(1.0 + cs) / a0);
    lowPassOut.a1 = highPassOut.a1 = (float) (-2.0 * cs / a0);
    lowPassOut.a2 = highPassOut.a2 = (float) ((1.0 - alpha) / a0);
}
} // namespace

void CrossoverNetwork::butterworth (double hz, double sampleRate, Biquad& lowPassOut, Biquad& highPassOut) noexcept
{
    const double w = hz * 6.283185307179586 / sampleRate;
    butterworthFor (std::sin (w), std::cos (w), lowPassOut, highPassOut);
}

// With g = tan (w / 2): sin w = 2 g / (1 + g^2), cos w = (1 - g^2) / (1 + g^2).
void CrossoverNetwork::butterworthWarped (double cutoff, Biquad& lowPassOut, Biquad& highPassOut) noexcept
{
    const double g2 = cutoff * cutoff;
    butterworthFor (2.0 * cutoff / (1.0 + g2), (1.0 - g2) / (1.0 + g2), lowPassOut, highPassOut);
}

CrossoverNetwork::CrossoverNetwork() noexcept { invalidate(); }

void CrossoverNetwork::effectiveFrequencies (const float (&userHz)[kCrossovers], double sampleRate,
                                             float (&effectiveHz)[kCrossovers]) noexcept
{
    const auto cap = (float) (kCapFraction * sampleRate);
    const auto stable = (float) (kStableFraction * sampleRate);

    float previous = 0.0f;
    for (int j = 0; j < kCrossovers; ++j)
    {
        const float capped = std::min (cap, userHz[j]);
        const float spaced = j == 0 ? capped : std::max (previous * kSpacing, capped);
        effectiveHz[j] = std::min (spaced, stable);
        previous = effectiveHz[j];
    }
}

void CrossoverNetwork::update (const float (&userHz)[kCrossovers], double sampleRate) noexcept
{
    float f[kCrossovers];
    effectiveFrequencies (userHz, sampleRate, f);
    if (std::equal (std::begin (f), std::end (f), std::begin (targetHz)))
        return;
    std::copy (std::begin (f), std::end (f), std::begin (targetHz));

    // After invalidate there is nothing to glide from: the states are cleared for the new rate.
    if (frequency (0) < 0.0f)
    {
        for (int j = 0; j < kCrossovers; ++j)
        {
            glides[j].jumpTo (f[j], sampleRate);
            for (auto& section : stages[j])
                setCoefficients (section, j, glides[j].lowPass(), glides[j].highPass());
            steps[j] = {};
            moving[j] = false;
            crossoverHz[j] = f[j];
        }
        stepSamplesLeft = 0;
        ++updates;
        return;
    }
    for (int j = 0; j < kCrossovers; ++j)
        glides[j].glideTo (f[j]);
    if (stepSamplesLeft == 0)
        beginGlideStep();
}

void CrossoverNetwork::beginGlideStep() noexcept
{
    for (int j = 0; j < kCrossovers; ++j)
    {
        // One that has arrived holds still: its steps are 0.
        auto& way = glides[j];
        moving[j] = ! way.arrived();
        if (! moving[j])
            continue;
        way.step();
        const Biquad from[2] = { lowPass (j), highPass (j) }, to[2] = { way.lowPass(), way.highPass() };
        const SectionRetune::Share shares[2] = { way.retune (0).spreadOver (kGlideStep), way.retune (1).spreadOver (kGlideStep) };
        setSteps (steps[j], j, from, to, shares);
        crossoverHz[j] = way.frequency();
    }
    stepSamplesLeft = kGlideStep;
    ++updates;
}

int CrossoverNetwork::glideStepSamplesLeft() const noexcept { return stepSamplesLeft; }

void CrossoverNetwork::glideStepRan (int samples) noexcept
{
    if (stepSamplesLeft == 0)
        return;
    stepSamplesLeft -= std::min (samples, stepSamplesLeft);
    if (stepSamplesLeft > 0)
        return;

    // The increments' rounding is left behind: every section is exactly where the step ends.
    bool arrived = true;
    for (int j = 0; j < kCrossovers; ++j)
    {
        if (moving[j])
        {
            for (auto& section : stages[j])
                setCoefficients (section, j, glides[j].lowPass(), glides[j].highPass());
            // One that moves on takes its next steps below.
            if (glides[j].arrived())
                steps[j] = {};
        }
        arrived = arrived && glides[j].arrived();
    }
    if (! arrived)
        beginGlideStep();
}

void CrossoverNetwork::invalidate() noexcept
{
    std::fill (std::begin (crossoverHz), std::end (crossoverHz), -1.0f);
    std::fill (std::begin (targetHz), std::end (targetHz), -1.0f);
    stepSamplesLeft = 0;
}

Biquad CrossoverNetwork::lowPass (int j) const noexcept { return splitSection (j, 0); }
Biquad CrossoverNetwork::highPass (int j) const noexcept { return splitSection (j, 1); }

Biquad CrossoverNetwork::splitSection (int j, int lane) const noexcept
{
    const auto& s = stages[j][0];
    return Biquad { s.b0[lane], s.b1[lane], s.b2[lane], s.a1[lane], s.a2[lane] };
}

void CrossoverNetwork::clearState() noexcept
{
    for (auto& stage : stages)
        for (auto& section : stage)
        {
            std::fill (std::begin (section.z1), std::end (section.z1), 0.0f);
            std::fill (std::begin (section.z2), std::end (section.z2), 0.0f);
        }
}

bool CrossoverNetwork::recoverFromNonFinite() noexcept
{
    // One sum is non-finite whenever any term is (NaN and infinities propagate).
    float sum = 0.0f;
    for (const auto& stage : stages)
        for (const auto& section : stage)
            for (int i = 0; i < SectionLanes::kLanes; ++i)
                sum += section.z1[i] + section.z2[i];
    if (std::isfinite (sum))
        return false;
    clearState();
    return true;
}
