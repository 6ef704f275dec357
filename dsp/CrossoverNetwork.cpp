#include "CrossoverNetwork.h"

#include <algorithm>
#include <cmath>

namespace
{
struct SectionPair
{
    Biquad lowPass, highPass;
};

// Butterworth low-pass and high-pass sections (Q = 1/sqrt 2) for one crossover.
SectionPair butterworthPair (double hz, double sampleRate) noexcept
{
    const double w = hz * 6.283185307179586 / sampleRate;
    const double sn = std::sin (w);
    const double cs = std::cos (w);
    const double alpha = sn / 1.41421356;
    const double a0 = 1.0 + alpha;

    SectionPair p;
    p.lowPass.b0 = p.lowPass.b2 = (float) ((1.0 - cs) / 2.0 / a0);
    p.lowPass.b1 = (float) ((1.0 - cs) / a0);
    p.highPass.b0 = p.highPass.b2 = (float) ((1.0 + cs) / 2.0 / a0);
    p.highPass.b1 = (float) (-(1.0 + cs) / a0);
    p.lowPass.a1 = p.highPass.a1 = (float) (-2.0 * cs / a0);
    p.lowPass.a2 = p.highPass.a2 = (float) ((1.0 - alpha) / a0);
    return p;
}
} // namespace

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
        const auto pair = butterworthPair (f[j], sampleRate);
        for (int c = 0; c < kChannels; ++c)
        {
            for (int s = 0; s < kSections; ++s)
            {
                splitLp[c][j][s].setCoefficients (pair.lowPass);
                splitHp[c][j][s].setCoefficients (pair.highPass);
                for (int k = 0; k < kCrossovers; ++k)
                {
                    compLp[c][j][k][s].setCoefficients (pair.lowPass);
                    compHp[c][j][k][s].setCoefficients (pair.highPass);
                }
            }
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
    for (auto* first : { &splitLp[0][0][0], &splitHp[0][0][0] })
        std::for_each (first, first + kChannels * kCrossovers * kSections, fn);
    for (auto* first : { &compLp[0][0][0][0], &compHp[0][0][0][0] })
        std::for_each (first, first + kChannels * kCrossovers * kCrossovers * kSections, fn);
}

void CrossoverNetwork::clearState() noexcept
{
    forEachSection ([] (Biquad& b) { b.clearState(); });
}

bool CrossoverNetwork::recoverFromNonFinite() noexcept
{
    // One sum is non-finite whenever any term is (NaN and infinities propagate).
    float sum = 0.0f;
    forEachSection ([&sum] (const Biquad& b) { sum += b.z1 + b.z2; });
    if (std::isfinite (sum))
        return false;
    clearState();
    return true;
}
