#include "BandEnvelope.h"
#include "CrossoverNetwork.h"
#include "EngineBlock.h"
#include "EngineRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr int kBands = params::kNumBands;
using Reductions = std::array<float, kBands>;

// One block of loud stereo noise through the per-sample work, every band compressing
// under its threshold with its own share of the overshoot taken away: each band's
// largest reduction.
Reductions largestReductions (const float (&removed)[kBands])
{
    constexpr double kBlockRate = 48000.0;
    constexpr int kSamples = 2000;
    std::mt19937 rng (5);
    std::uniform_real_distribution<float> noise (-0.9f, 0.9f);
    std::vector<float> left (kSamples), right (kSamples);
    for (int i = 0; i < kSamples; ++i)
    {
        left[(size_t) i] = noise (rng);
        right[(size_t) i] = noise (rng);
    }
    float* channels[] = { left.data(), right.data() };

    CrossoverNetwork network;
    const float xo[] = { 160.0f, 800.0f, 4000.0f, 11000.0f };
    network.update (xo, kBlockRate);

    EngineBlock block;
    block.channels = channels;
    block.numChannels = 2;
    block.numSamples = kSamples;
    block.network = &network;
    block.envelopes.c300 = BandEnvelope::slowAttackCoefficient (kBlockRate);
    for (int b = 0; b < kBands; ++b)
    {
        block.thr[b] = -50.0f;
        block.removed[b] = removed[b];
        block.heard.active[0][b] = block.heard.focusFrom[0][b] = block.heard.focusTo[0][b] = 1.0f;
        block.envelopes.att[b] = BandEnvelope::coefficient (1.0f, kBlockRate);
        block.envelopes.rel[b] = BandEnvelope::coefficient (100.0f, kBlockRate);
        block.envelopes.relSlow[b] = BandEnvelope::slowReleaseCoefficient (100.0f, kBlockRate);
    }
    lanebuilds::processBlock (block);

    Reductions largest;
    std::copy (block.grMax[0], block.grMax[0] + kBands, largest.begin());
    return largest;
}

// Each band's detector reads its own share (one per ratio) from its own lanes, in every
// build: as much reduction as when every band takes that share.
TEST (EngineLanes, EachBandTakesAwayItsOwnShareOfTheOvershoot)
{
    const float shares[kBands] = { 0.2f, 0.5f, 0.75f, 0.9f, 1.0f / 3.0f };
    for (const auto build : lanebuilds::kBuilds)
    {
        const enginerender::UsingBuild scope (build);
        if (! scope.runs())
            continue;
        const Reductions mixed = largestReductions (shares);
        for (int b = 0; b < kBands; ++b)
        {
            const auto everyBandTaking = [] (float share) {
                float all[kBands];
                std::fill (all, all + kBands, share);
                return largestReductions (all);
            };
            const float alone = everyBandTaking (shares[b])[(size_t) b];
            EXPECT_EQ (std::memcmp (&mixed[(size_t) b], &alone, sizeof (float)), 0)
                << lanebuilds::name (build) << ", band " << b + 1 << ": " << mixed[(size_t) b] << " against " << alone;
            EXPECT_NE (mixed[(size_t) b], everyBandTaking (shares[(b + 1) % kBands])[(size_t) b]) << "the share must matter";
        }
    }
}
} // namespace
