#include "HostControl.h"
#include "OutputWatch.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
constexpr double kInputRate = 48000.0;
constexpr int kInputBlock = 512;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct BadBlock
{
    const char* name;
    float (*sample) (int channel, int index); // what the host sends instead of audio
};

const BadBlock kBadBlocks[] = {
    { "AllNaN", [] (int, int) { return kNaN; } },
    { "AllPlusInfinity", [] (int, int) { return kInf; } },
    { "AllMinusInfinity", [] (int, int) { return -kInf; } },
    { "AlternatingInfinities", [] (int, int i) { return i % 2 == 0 ? kInf : -kInf; } },
    { "NaNInTheRightChannelOnly", [] (int c, int i) { return c == 1 ? kNaN : 0.1f * std::sin ((float) i); } },
    { "OneNaNAmongAudio", [] (int, int i) { return i == 300 ? kNaN : 0.1f * std::sin ((float) i); } },
    { "LargestFiniteFloats", [] (int, int i) { return i % 2 == 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max(); } },
};

struct Setting
{
    const char* name;
    void (*apply) (MultibandProcessor&);
};

const Setting kSettings[] = {
    { "Defaults", [] (MultibandProcessor&) {} },
    { "LoudestWithAutoRelease", [] (MultibandProcessor& p) {
         hostcontrol::loudest (p);
         hostcontrol::set (p, "auto", 1.0f);
         hostcontrol::set (p, "thr2", -60.0f);
     } },
    { "SoloAndBandBypass", [] (MultibandProcessor& p) {
         hostcontrol::set (p, "solo2", 1.0f);
         hostcontrol::set (p, "solo4", 1.0f);
         hostcontrol::set (p, "byp4", 1.0f);
     } },
};

class NonFiniteInput : public ::testing::TestWithParam<std::tuple<BadBlock, Setting, int>>
{
};

TEST_P (NonFiniteInput, OutputIsFiniteInTheBadBlockAndEveryBlockAfter)
{
    const auto& [bad, setting, channels] = GetParam();
    MultibandProcessor processor;
    setting.apply (processor);
    processor.prepareToPlay (kInputRate, kInputBlock);

    juce::AudioBuffer<float> block (channels, kInputBlock);
    juce::MidiBuffer midi;
    TestSignal signal (kInputRate, 100.0f, 0.4f, 0.1f);
    for (int i = 0; i < 20; ++i)
    {
        signal.fill (block);
        processor.processBlock (block, midi);
    }

    int nonFinite = 0;
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < kInputBlock; ++i)
        {
            block.setSample (c, i, bad.sample (c, i));
            nonFinite += std::isfinite (block.getSample (c, i)) ? 0 : 1;
        }
    processor.processBlock (block, midi);
    OutputWatch badBlock;
    badBlock.add (block);
    EXPECT_EQ (badBlock.nonFinite(), 0) << "the bad block itself";
    // Each one heard as silence is counted, for a host or the renderer to report.
    EXPECT_EQ (processor.published().nonFiniteInputSamples(), (std::uint64_t) nonFinite);

    OutputWatch watch;
    for (int i = 0; i < 50; ++i)
    {
        signal.fill (block);
        processor.processBlock (block, midi);
        watch.add (block);
        ASSERT_EQ (watch.nonFinite(), 0) << "block " << i + 1 << " after the bad one";
        for (int c = 0; c < 2; ++c)
            ASSERT_TRUE (std::isfinite (processor.published().outLevelDb (c)));
        for (int b = 0; b < params::kNumBands; ++b)
        {
            ASSERT_TRUE (std::isfinite (processor.published().bandGainReductionDb (b)));
            ASSERT_TRUE (std::isfinite (processor.published().bandLevelDb (b)));
        }
    }
    // Still processing audio, not stuck in silence.
    EXPECT_GT (watch.peak(), 0.01f);
    EXPECT_LE (watch.peak(), signal.peak() * hostcontrol::loudestGainBound());
}

INSTANTIATE_TEST_SUITE_P (BadBlocksSettingsAndChannels, NonFiniteInput,
                          ::testing::Combine (::testing::ValuesIn (kBadBlocks), ::testing::ValuesIn (kSettings),
                                              ::testing::Values (1, 2)),
                          [] (const auto& testCase) {
                              return std::string (std::get<0> (testCase.param).name) + "_" + std::get<1> (testCase.param).name + "_"
                                     + std::to_string (std::get<2> (testCase.param)) + "ch";
                          });
} // namespace
