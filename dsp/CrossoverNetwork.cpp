#include "CrossoverNetwork.h"

#include <algorithm>
#include <cmath>

namespace
{
Lanes lanesOf (float lowPass, float highPass) noexcept { return Lanes { lowPass, highPass, lowPass, highPass }; }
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

    for (int j = 0; j < kCrossovers; ++j)
    {
        Biquad lp, hp;
        butterworth (f[j], sampleRate, lp, hp);
        const auto set = [&] (LaneSection& section) {
            section.b0 = lanesOf (lp.b0, hp.b0);
            section.b1 = lanesOf (lp.b1, hp.b1);
            section.b2 = lanesOf (lp.b2, hp.b2);
            section.a1 = lanesOf (lp.a1, hp.a1);
            section.a2 = lanesOf (lp.a2, hp.a2);
        };
        for (int s = 0; s < kSections; ++s)
        {
            set (splitStage[j][s]);
            for (auto& stage : compStage[j])
                set (stage[s]);
        }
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

template <typename Fn>
void CrossoverNetwork::forEachSection (Fn&& fn) noexcept
{
    std::for_each (&splitStage[0][0], &splitStage[0][0] + kCrossovers * kSections, fn);
    std::for_each (&compStage[0][0][0], &compStage[0][0][0] + kCrossovers * (kCrossovers - 1) * kSections, fn);
}

Biquad CrossoverNetwork::lowPass (int j) const noexcept
{
    const auto& s = splitStage[j][0];
    return { s.b0[0], s.b1[0], s.b2[0], s.a1[0], s.a2[0] };
}

Biquad CrossoverNetwork::highPass (int j) const noexcept
{
    const auto& s = splitStage[j][0];
    return { s.b0[1], s.b1[1], s.b2[1], s.a1[1], s.a2[1] };
}

void CrossoverNetwork::clearState() noexcept
{
    forEachSection ([] (LaneSection& s) { s.clearState(); });
}

bool CrossoverNetwork::recoverFromNonFinite() noexcept
{
    // One sum is non-finite whenever any term is (NaN and infinities propagate).
    Lanes sum {};
    forEachSection ([&sum] (const LaneSection& s) { sum += s.z1 + s.z2; });
    if (std::isfinite (sum[0] + sum[1] + sum[2] + sum[3]))
        return false;
    clearState();
    return true;
}
