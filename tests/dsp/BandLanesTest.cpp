#include "BandEnvelope.h"
#include "BandLanes.h"
#include "GainComputer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

// The engine runs the gain computer and the envelopes in vector lanes; their plain forms
// are GainComputer.h and BandEnvelope.h. Each lane must give the plain form's bits, in
// every width the builds use.
namespace
{
template <typename V> constexpr int kWidth = (int) (sizeof (V) / sizeof (float));

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

template <typename V>
V lanesOf (const std::vector<float>& values, int from = 0)
{
    return loadLanes<V> (values.data() + from);
}

// Every lane with its own share of the overshoot taken away, over levels that cross the
// knee's ends and the threshold, exactly and by the smallest steps.
template <typename V>
void kneeMatchesThePlainForm()
{
    const float ratios[] = { 1.0f, 1.5f, 2.0f, 4.0f, 6.5f, 10.0f, 20.0f, 1.1f };
    std::vector<float> removed;
    for (int lane = 0; lane < kWidth<V>; ++lane)
        removed.push_back (1.0f - 1.0f / ratios[lane % 8]);

    std::vector<float> levels;
    for (const float edge : { -3.0f, 0.0f, 3.0f })
        for (const float to : { -INFINITY, INFINITY })
        {
            float x = edge;
            for (int n = 0; n < 4; ++n, x = std::nextafter (x, to))
                levels.push_back (x);
        }
    for (float x = -20.0f; x < 60.0f; x += 0.37f)
        levels.push_back (x);

    for (const float over : levels)
    {
        const V got = bandlanes::softKneeReductionDb (bandlanes::splat<V> (over), lanesOf<V> (removed));
        for (int lane = 0; lane < kWidth<V>; ++lane)
            ASSERT_TRUE (sameBits (got[lane], softKneeReductionDb (over, removed[(size_t) lane])))
                << kWidth<V> << " lanes, lane " << lane << ": " << over << " dB over, removing " << removed[(size_t) lane]
                << ": " << got[lane] << " against " << softKneeReductionDb (over, removed[(size_t) lane]);
    }
}

// Every lane a band with its own times, fed a reduction that rises, holds, jumps and falls
// to nothing at its own moments, one sample after another.
template <typename V>
void envelopesMatchThePlainForm (bool automatic)
{
    constexpr double kEnvelopeRate = 44100.0;
    std::vector<float> att, rel, relSlow;
    for (int lane = 0; lane < kWidth<V>; ++lane)
    {
        att.push_back (BandEnvelope::coefficient (0.1f + 17.0f * (float) lane, kEnvelopeRate));
        rel.push_back (BandEnvelope::coefficient (10.0f + 130.0f * (float) lane, kEnvelopeRate));
        relSlow.push_back (BandEnvelope::slowReleaseCoefficient (10.0f + 130.0f * (float) lane, kEnvelopeRate));
    }
    const float c300 = BandEnvelope::slowAttackCoefficient (kEnvelopeRate);

    std::mt19937 rng (7);
    std::uniform_real_distribution<float> level (0.0f, 30.0f), wobble (-0.5f, 0.5f);
    std::vector<float> held ((size_t) kWidth<V>, 0.0f), gr ((size_t) kWidth<V>);
    std::vector<BandEnvelope> plain ((size_t) kWidth<V>);
    V fast {}, slow {};
    for (int i = 0; i < 4 * 44100; ++i)
    {
        for (size_t lane = 0; lane < held.size(); ++lane)
        {
            if (rng() % 3000 == 0)
                held[lane] = rng() % 3 == 0 ? 0.0f : level (rng);
            gr[lane] = held[lane] > 0.0f ? std::max (0.0f, held[lane] + wobble (rng)) : 0.0f;
        }
        const V e = automatic ? bandlanes::automatic (fast, slow, lanesOf<V> (gr), lanesOf<V> (att), lanesOf<V> (rel),
                                                      lanesOf<V> (relSlow), bandlanes::splat<V> (c300))
                              : bandlanes::manual (fast, slow, lanesOf<V> (gr), lanesOf<V> (att), lanesOf<V> (rel));
        for (int lane = 0; lane < kWidth<V>; ++lane)
        {
            auto& band = plain[(size_t) lane];
            const auto l = (size_t) lane;
            const float expected = automatic ? band.automatic (gr[l], att[l], rel[l], relSlow[l], c300) : band.manual (gr[l], att[l], rel[l]);
            ASSERT_TRUE (sameBits (e[lane], expected) && sameBits (fast[lane], band.fast) && sameBits (slow[lane], band.slow))
                << kWidth<V> << " lanes, lane " << lane << ", sample " << i << (automatic ? ", automatic" : ", manual") << ": fast "
                << fast[lane] << " slow " << slow[lane] << " against " << band.fast << " and " << band.slow;
        }
    }
}

TEST (BandLanes, SoftKneeGivesThePlainFormsBitsInEveryLane)
{
    kneeMatchesThePlainForm<Lanes>();
    kneeMatchesThePlainForm<Lanes8>();
    kneeMatchesThePlainForm<Lanes16>();
}

TEST (BandLanes, EnvelopesGiveThePlainFormsBitsInEveryLane)
{
    for (const bool automatic : { false, true })
    {
        envelopesMatchThePlainForm<Lanes> (automatic);
        envelopesMatchThePlainForm<Lanes8> (automatic);
    }
}
} // namespace
