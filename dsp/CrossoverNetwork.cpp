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

void retune (SectionLanes (&stage)[CrossoverNetwork::kSections], const SectionRetune (&halves)[2]) noexcept
{
    for (auto& section : stage)
        for (int lane = 0; lane < SectionLanes::kLanes; ++lane)
            halves[lane % 2].apply (section.z1[lane], section.z2[lane]);
}
} // namespace

void CrossoverNetwork::butterworth (double hz, double sampleRate, Biquad& lowPassOut, Biquad& highPassOut) noexcept
{
    const double w = hz * 6.283185307179586 / sampleRate;
    const double sn = std::sin (w);
    const double cs = std::cos (w);
    const double alpha = sn / 1.41421356;
    const double a0 = 1.0 + alpha;

    lowPassOut.b0 = lowPassOut.b2 = (float) ((1.0 - cs) / 2.0 / a0);
    lowPassOut.b1 = (float) ((1.0 - cs) / a0);
    highPassOut.b0 = highPassOut.b2 = (float) ((1.0 + cs) / 2.0 / a0);
    highPassOut.b1 = (float) (-(1.0 + cs) / a0);
    lowPassOut.a1 = highPassOut.a1 = (float) (-2.0 * cs / a0);
    lowPassOut.a2 = highPassOut.a2 = (float) ((1.0 - alpha) / a0);
}

CrossoverNetwork::CrossoverNetwork() noexcept
{
    for (auto& hz : crossoverHz)
        hz.store (-1.0f, std::memory_order_relaxed);
}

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

    bool same = true;
    for (int j = 0; j < kCrossovers; ++j)
        same = same && f[j] == crossoverHz[j].load (std::memory_order_relaxed);
    if (same)
        return;

    Biquad lp[kCrossovers], hp[kCrossovers];
    for (int j = 0; j < kCrossovers; ++j)
        butterworth (f[j], sampleRate, lp[j], hp[j]);

    // During playback the states carry on, re-expressed for the moved crossovers (after
    // invalidate there is nothing to carry: the states are cleared for the new rate).
    for (int j = 0; j < kCrossovers; ++j)
    {
        const float old = crossoverHz[j].load (std::memory_order_relaxed);
        if (old > 0.0f && old != f[j])
            retune (stages[j], { SectionRetune::between (old, lowPass (j), f[j], lp[j], sampleRate, false),
                                 SectionRetune::between (old, highPass (j), f[j], hp[j], sampleRate, true) });
    }

    for (int j = 0; j < kCrossovers; ++j)
        for (auto& section : stages[j])
            setCoefficients (section, j, lp[j], hp[j]);

    for (int j = 0; j < kCrossovers; ++j)
        crossoverHz[j].store (f[j], std::memory_order_relaxed);
    ++updates;
}

void CrossoverNetwork::invalidate() noexcept
{
    for (auto& hz : crossoverHz)
        hz.store (-1.0f, std::memory_order_relaxed);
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
