#include "CrossoverNetwork.h"

#include "CrossoverSplit.h"
#include "SectionRetune.h"

#include <algorithm>
#include <cmath>

namespace
{
void setCoefficients (LaneSection& s, const Biquad& lp, const Biquad& hp) noexcept
{
    s.b0 = Lanes { lp.b0, hp.b0, lp.b0, hp.b0 };
    s.b1 = Lanes { lp.b1, hp.b1, lp.b1, hp.b1 };
    s.b2 = Lanes { lp.b2, hp.b2, lp.b2, hp.b2 };
    s.a1 = Lanes { lp.a1, hp.a1, lp.a1, hp.a1 };
    s.a2 = Lanes { lp.a2, hp.a2, lp.a2, hp.a2 };
}

void setCoefficients (WideSection& s, const Biquad& lp, const Biquad& hp) noexcept
{
    LaneSection half;
    setCoefficients (half, lp, hp);
    using crossoversplit::joined;
    s.b0 = joined (half.b0, half.b0);
    s.b1 = joined (half.b1, half.b1);
    s.b2 = joined (half.b2, half.b2);
    s.a1 = joined (half.a1, half.a1);
    s.a2 = joined (half.a2, half.a2);
}

// Lanes alternate low-pass and high-pass, as the coefficients do.
template <typename V>
void retune (LaneSectionOf<V> (&stage)[CrossoverNetwork::kSections], const SectionRetune (&halves)[2]) noexcept
{
    for (auto& section : stage)
        for (int lane = 0; lane < (int) (sizeof (V) / sizeof (float)); ++lane)
        {
            float z1 = section.z1[lane], z2 = section.z2[lane];
            halves[lane % 2].apply (z1, z2);
            section.z1[lane] = z1;
            section.z2[lane] = z2;
        }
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
            retuneCrossover (j, { SectionRetune::between (old, lowPass (j), f[j], lp[j], sampleRate, false),
                                  SectionRetune::between (old, highPass (j), f[j], hp[j], sampleRate, true) });
    }

    // Every stage belongs to one crossover: the one whose split or all-pass it runs.
    for (int s = 0; s < kSections; ++s)
    {
        setCoefficients (split0[s], lp[0], hp[0]);
        setCoefficients (split1Comp10[s], lp[1], hp[1]);
        setCoefficients (split2Comp20[s], lp[2], hp[2]);
        setCoefficients (comp21[s], lp[2], hp[2]);
        setCoefficients (split3Comp30[s], lp[3], hp[3]);
        setCoefficients (comp31Comp32[s], lp[3], hp[3]);
    }

    for (int j = 0; j < kCrossovers; ++j)
        crossoverHz[j].store (f[j], std::memory_order_relaxed);
    ++updates;
}

void CrossoverNetwork::invalidate() noexcept
{
    for (auto& hz : crossoverHz)
        hz.store (-1.0f, std::memory_order_relaxed);
}

void CrossoverNetwork::split (float left, float right, float (&band)[kBands][kChannels]) noexcept
{
    Lanes bands[kBands];
    split (left, right, bands);
    for (int b = 0; b < kBands; ++b)
    {
        band[b][0] = bands[b][0];
        band[b][1] = bands[b][2];
    }
}

template <typename Fn>
void CrossoverNetwork::forEachSection (Fn&& fn) noexcept
{
    for (auto* stage : { split0, comp21 })
        std::for_each (stage, stage + kSections, fn);
    for (auto* stage : { split1Comp10, split2Comp20, split3Comp30, comp31Comp32 })
        std::for_each (stage, stage + kSections, fn);
}

void CrossoverNetwork::retuneCrossover (int j, const SectionRetune (&halves)[2]) noexcept
{
    switch (j)
    {
        case 0: retune (split0, halves); break;
        case 1: retune (split1Comp10, halves); break;
        case 2: retune (split2Comp20, halves); retune (comp21, halves); break;
        default: retune (split3Comp30, halves); retune (comp31Comp32, halves); break;
    }
}

Biquad CrossoverNetwork::lowPass (int j) const noexcept { return splitSection (j, 0); }
Biquad CrossoverNetwork::highPass (int j) const noexcept { return splitSection (j, 1); }

Biquad CrossoverNetwork::splitSection (int j, int lane) const noexcept
{
    const auto pick = [lane] (const auto& s) { return Biquad { s.b0[lane], s.b1[lane], s.b2[lane], s.a1[lane], s.a2[lane] }; };
    switch (j)
    {
        case 0: return pick (split0[0]);
        case 1: return pick (split1Comp10[0]);
        case 2: return pick (split2Comp20[0]);
        default: return pick (split3Comp30[0]);
    }
}

void CrossoverNetwork::clearState() noexcept
{
    forEachSection ([] (auto& s) { s.clearState(); });
}

bool CrossoverNetwork::recoverFromNonFinite() noexcept
{
    // One sum is non-finite whenever any term is (NaN and infinities propagate).
    float sum = 0.0f;
    forEachSection ([&sum] (const auto& s) {
        for (int i = 0; i < (int) (sizeof (s.z1) / sizeof (float)); ++i)
            sum += s.z1[i] + s.z2[i];
    });
    if (std::isfinite (sum))
        return false;
    clearState();
    return true;
}
