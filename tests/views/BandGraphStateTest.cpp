#include "ViewsTestSupport.h"
#include "MultibandGraph.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
struct BandGraphState : ::testing::Test
{
    MultibandProcessor processor;
    MultibandGraph graph { processor, processor.published() };

    void expectEdges (std::array<float, 6> expected)
    {
        float e[6] {};
        graph.edges (e);
        for (int j = 0; j < 6; ++j)
            EXPECT_FLOAT_EQ (e[j], expected[(size_t) j]) << "edge " << j;
    }

    void processOneBlock()
    {
        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
    }
};

TEST_F (BandGraphState, GainReductionRestsWhileTheWholePluginIsBypassed)
{
    processor.prepareToPlay (48000.0, 512);
    setReal (processor, "thr3", -40.0f);
    const auto loudBlocks = [this] (int count) {
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < count; ++i)
        {
            for (int n = 0; n < 512; ++n)
                block.setSample (0, n, 0.5f * std::sin (0.13f * (float) (i * 512 + n))), block.setSample (1, n, block.getSample (0, n));
            processor.processBlock (block, midi);
            graph.tick();
        }
    };
    loudBlocks (40);
    ASSERT_GT (graph.snapshot().grDisplayDb[2], 3.0f); // compressing hard

    setReal (processor, "bypass", 1.0f);
    loudBlocks (120); // four seconds of refreshes: the fall back is long over
    const auto reductions = [this] {
        const auto* shown = graph.snapshot().grDisplayDb;
        return std::vector<float> (shown, shown + 5);
    };
    const auto rested = reductions();
    for (const float db : rested)
        EXPECT_LT (db, 0.05f);
    loudBlocks (10);
    EXPECT_EQ (reductions(), rested); // and stays

    setReal (processor, "bypass", 0.0f);
    loudBlocks (40);
    EXPECT_GT (graph.snapshot().grDisplayDb[2], 3.0f);
}

TEST_F (BandGraphState, EdgesFollowTheParametersUntilTheEngineHasRun)
{
    expectEdges ({ 30.0f, 160.0f, 800.0f, 4000.0f, 11000.0f, 20000.0f });
    setReal (processor, "xo1", 300.0f);
    setReal (processor, "xo2", 300.0f);
    expectEdges ({ 30.0f, 300.0f, 300.0f, 4000.0f, 11000.0f, 20000.0f });
}

TEST_F (BandGraphState, EdgesAreTheCrossoversTheEngineUses)
{
    // At 22050 Hz the top crossover is capped at 0.45 fs; 300 Hz twice is spread by 1.2.
    setReal (processor, "xo1", 300.0f);
    setReal (processor, "xo2", 300.0f);
    processor.prepareToPlay (22050.0, 64);
    expectEdges ({ 30.0f, 300.0f, 360.0f, 4000.0f, 9922.5f, 20000.0f });

    // A moved parameter shows once a block has used it, gliding there as the engine does.
    setReal (processor, "xo1", 200.0f);
    expectEdges ({ 30.0f, 300.0f, 360.0f, 4000.0f, 9922.5f, 20000.0f });
    processOneBlock();
    float e[6] {};
    graph.edges (e);
    EXPECT_GT (e[1], 200.0f);
    EXPECT_LT (e[1], 300.0f);
    EXPECT_GT (e[2], 300.0f);
    EXPECT_LT (e[2], 360.0f);
    for (int i = 0; i < 22050 / 64; ++i) // a second
        processOneBlock();
    expectEdges ({ 30.0f, 200.0f, 300.0f, 4000.0f, 9922.5f, 20000.0f });
}

TEST_F (BandGraphState, EdgesAfterABlockWithoutPreparation)
{
    setReal (processor, "xo3", 2000.0f);
    processOneBlock();
    setReal (processor, "xo3", 3000.0f);
    expectEdges ({ 30.0f, 160.0f, 800.0f, 2000.0f, 11000.0f, 20000.0f });
}

TEST_F (BandGraphState, AllSoloOnlyWhenEveryBandIsSoloed)
{
    EXPECT_FALSE (graph.allSolo());
    for (int b = 1; b <= 5; ++b)
    {
        setReal (processor, "solo" + juce::String (b), 1.0f);
        EXPECT_EQ (graph.allSolo(), b == 5) << b;
    }
    setReal (processor, "solo1", 0.0f);
    EXPECT_FALSE (graph.allSolo());
}
} // namespace
