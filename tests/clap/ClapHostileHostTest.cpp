// The host behaviour matrix on the CLAP path: sample rates and block sizes, values no
// control should hold, events out of order or past the block, audio that is not finite,
// a reset and a block longer than promised; process() never allocates.
#include "AllocationCounter.h"
#include "ClapHost.h"
#include "PinnedParameters.h"
#include "StereoAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>

namespace
{
// The most gain the parameters allow (+37 dB) and 6 dB for the crossovers' phase shifts.
constexpr float kLoudestGain = 141.0f;

class ClapHostMatrix : public ::testing::TestWithParam<std::tuple<double, std::uint32_t>>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (instance.created());
        // Each parameter's range, in the record's order.
        const auto* params = instance.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
        for (const auto& pinned : kPinnedParameters)
            for (std::uint32_t i = 0; i < params->count (instance.clap()); ++i)
            {
                clap_param_info info {};
                params->get_info (instance.clap(), i, &info);
                if (info.id == pinned.clapId)
                    ranges.emplace_back (info.min_value, info.max_value);
            }
        ASSERT_EQ (ranges.size(), std::size (kPinnedParameters));
    }

    // Plays `frames` of the signal in host blocks, with events at random samples (some
    // outside the block, some not numbers), in place or not, counting allocations.
    void play (std::uint32_t frames, std::uint32_t hostBlock, bool hostile)
    {
        for (std::uint32_t done = 0; done < frames; done += hostBlock)
        {
            const auto n = std::min (hostBlock, frames - done);
            for (std::uint32_t i = 0; i < n; ++i)
            {
                inLeft[i] = signal.left[(position + i) % signal.size()];
                inRight[i] = signal.right[(position + i) % signal.size()];
            }
            position += n;
            if (hostile && rng() % 3 == 0)
                randomEvent (n);
            const float* in[] = { inLeft.data(), inRight.data() };
            float* out[] = { outLeft.data(), outRight.data() };
            const bool inPlace = rng() % 2 == 0;
            {
                AllocationCounter counter;
                if (inPlace)
                    instance.process (inLeft.data(), inRight.data(), n);
                else
                    instance.process (in, out, n);
                allocations += counter.count();
            }
            for (std::uint32_t i = 0; i < n; ++i)
            {
                const float l = inPlace ? inLeft[i] : outLeft[i], r = inPlace ? inRight[i] : outRight[i];
                nonFinite += std::isfinite (l) && std::isfinite (r) ? 0 : 1;
                peak = std::max ({ peak, std::abs (l), std::abs (r) });
            }
        }
    }

    void randomEvent (std::uint32_t blockLength)
    {
        const auto index = rng() % std::size (kPinnedParameters);
        const auto [low, high] = ranges[index];
        const double values[] = { low + (high - low) * (double) (rng() % 1001) / 1000.0, std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(), -1.0e30, high + 100.0 };
        const auto time = rng() % 8 == 0 ? blockLength + 5 : (std::uint32_t) (rng() % blockLength);
        instance.set (kPinnedParameters[index].id, values[rng() % 5 == 0 ? 1 + rng() % 4 : 0], time);
    }

    const double rate = std::get<0> (GetParam());
    const std::uint32_t block = std::get<1> (GetParam());
    const std::uint32_t longest = 4 * block + 8192 + 3;
    ClapHost::Instance instance { builtPlugin() };
    std::vector<std::pair<double, double>> ranges;
    std::mt19937 rng { (unsigned) (rate + block) };
    stereo::Audio signal = stereo::testSignal (0.5, rate);
    std::vector<float> inLeft = std::vector<float> (longest), inRight = inLeft, outLeft = inLeft, outRight = inLeft;
    std::uint32_t position = 0;
    long allocations = 0;
    int nonFinite = 0;
    float peak = 0.0f;
};

TEST_P (ClapHostMatrix, FiniteBoundedAndAllocationFree)
{
    const std::uint32_t stretch = std::max<std::uint32_t> (4 * block, 3000);
    const std::pair<const char*, double> loudest[] = {
        { "lvl1", 12 }, { "lvl2", 12 }, { "lvl3", 12 }, { "lvl4", 12 }, { "lvl5", 12 }, { "lvlall", 24 }, { "dry", 6 }, { "out", 12 },
    };
    for (const auto& [id, value] : loudest)
        instance.set (id, value);
    instance.flush();
    ASSERT_TRUE (instance.activate (rate, block));
    ASSERT_TRUE (instance.activate (rate, block)) << "activated again, as hosts do on a setting change";
    play (stretch, block, false);
    EXPECT_GT (peak, stereo::peak (signal)) << "the loudest settings raise the level";

    play (stretch, block, true);

    // Audio that is not finite is heard as silence; the sound comes back after it.
    std::fill (signal.left.begin(), signal.left.end(), std::numeric_limits<float>::quiet_NaN());
    play (block, block, false);
    signal = stereo::testSignal (0.5, rate);
    peak = 0.0f;
    play (stretch, block, true);
    EXPECT_GT (peak, 0.01f) << "not stuck in silence after bad audio";

    instance.clap()->reset (instance.clap());
    play (stretch, block, true);
    play (longest, longest, true);

    EXPECT_EQ (nonFinite, 0);
    EXPECT_LE (peak, stereo::peak (signal) * kLoudestGain);
    EXPECT_EQ (allocations, 0);
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, ClapHostMatrix,
                          ::testing::Combine (::testing::Values (44100.0, 48000.0, 96000.0), ::testing::Values (1u, 7u, 64u, 512u, 4096u)),
                          [] (const auto& testCase) {
                              return std::to_string ((int) std::get<0> (testCase.param)) + "Hz_" + std::to_string (std::get<1> (testCase.param)) + "samples";
                          });
} // namespace
