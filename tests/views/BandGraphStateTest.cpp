#include "ViewsTestSupport.h"
#include "MultibandGraph.h"

#include <gtest/gtest.h>

#include <array>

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

    // A moved parameter shows once a block has used it.
    setReal (processor, "xo1", 200.0f);
    expectEdges ({ 30.0f, 300.0f, 360.0f, 4000.0f, 9922.5f, 20000.0f });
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
