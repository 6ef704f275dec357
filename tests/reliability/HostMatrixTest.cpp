#include "AllocationCounter.h"
#include "HostControl.h"
#include "OutputWatch.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
constexpr double kRates[] = { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 };
constexpr int kBlockSizes[] = { 1, 7, 64, 512, 4096 };
constexpr int kChannelCounts[] = { 0, 1, 2, 3, 8 };

// Samples per stretch of playback: at least a few blocks, and enough at the smallest
// blocks to move the envelopes.
int stretchLength (int samplesPerBlock) { return std::max (4 * samplesPerBlock, 3000); }

class HostMatrix : public ::testing::TestWithParam<std::tuple<double, int, int>>
{
protected:
    // Plays `samples` in host blocks of `blockSize` (the last one shorter), counting
    // allocations inside processBlock only and checking that extra channels are silenced.
    void play (int samples, int samplesPerBlock)
    {
        for (int done = 0; done < samples; done += samplesPerBlock)
        {
            const int n = std::min (samplesPerBlock, samples - done);
            juce::AudioBuffer<float> view (storage.getArrayOfWritePointers(), channels, n);
            signal.fill (view);
            {
                AllocationCounter counter;
                processor.processBlock (view, midi);
                allocations += counter.count();
            }
            watch.add (view);
            for (int c = OutputWatch::kMaxChannels; c < channels; ++c)
                extraChannelPeak = std::max (extraChannelPeak, view.getMagnitude (c, 0, n));
        }
    }

    const double rate = std::get<0> (GetParam());
    const int blockSize = std::get<1> (GetParam());
    const int channels = std::get<2> (GetParam());
    // Room for the longest block a host sends beyond its promise.
    const int longest = 4 * blockSize + 8192 + 3;

    MultibandProcessor processor;
    juce::AudioBuffer<float> storage { std::max (channels, 1), longest };
    juce::MidiBuffer midi;
    TestSignal signal { rate, 55.0f, 0.25f, 0.25f };
    OutputWatch watch;
    long allocations = 0;
    float extraChannelPeak = 0.0f;
};

// The host calls prepareToPlay twice, plays at the loudest settings, moves to random
// ones, prepares again in the middle of playback, then sends one block far longer than
// it promised (longer than the analyser ring, too).
TEST_P (HostMatrix, FiniteBoundedAndAllocationFree)
{
    std::mt19937 rng ((unsigned) (rate + blockSize * 10 + channels));
    hostcontrol::loudest (processor);
    processor.prepareToPlay (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    play (stretchLength (blockSize), blockSize);

    hostcontrol::randomise (processor, rng);
    play (stretchLength (blockSize), blockSize);

    processor.prepareToPlay (rate, blockSize);
    hostcontrol::loudest (processor);
    play (stretchLength (blockSize), blockSize);
    play (longest, longest);

    EXPECT_EQ (watch.nonFinite(), 0);
    EXPECT_LE (watch.peak(), signal.peak() * hostcontrol::loudestGainBound());
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (extraChannelPeak, 0.0f);
    if (channels > 0)
    {
        EXPECT_GT (watch.peak(), signal.peak()) << "the loudest settings should raise the level";
    }
    for (int c = 0; c < std::min (channels, 2); ++c)
        EXPECT_TRUE (std::isfinite (processor.published().outLevelDb (c)));
}

std::string caseName (const ::testing::TestParamInfo<HostMatrix::ParamType>& info)
{
    return std::to_string ((int) std::get<0> (info.param)) + "Hz_" + std::to_string (std::get<1> (info.param))
           + "samples_" + std::to_string (std::get<2> (info.param)) + "channels";
}

INSTANTIATE_TEST_SUITE_P (RatesBlocksAndChannels, HostMatrix,
                          ::testing::Combine (::testing::ValuesIn (kRates), ::testing::ValuesIn (kBlockSizes),
                                              ::testing::ValuesIn (kChannelCounts)),
                          caseName);
} // namespace
