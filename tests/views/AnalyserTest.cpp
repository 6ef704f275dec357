#include "ViewsTestSupport.h"
#include "MultibandEditor.h"
#include "MultibandGraph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int kRing = 8192;
constexpr int kPointAt30Hz = 0, kPointNear1kHz = 226, kPointAt20kHz = 419;

struct Analyser : ::testing::Test
{
    MultibandProcessor processor;
    // The meters and ring the graph reads, set by hand.
    EngineReadings fed;
    PublishedValues published { fed };

    // An impulse of 2048 in the middle of the window has a flat magnitude of 2048, which
    // the analyser reads as 0 dB at every point before the tilt.
    void feedFlatSpectrum()
    {
        feedSilence();
        fed.analyser().store (kRing / 2, 2048.0f);
    }

    void feedSilence()
    {
        for (int n = 0; n < kRing; ++n)
            fed.analyser().store (n, 0.0f);
        fed.analyser().setWritePosition (0);
    }

    static void tick (MultibandGraph& graph, int times)
    {
        for (int n = 0; n < times; ++n)
            graph.tick();
    }
};

TEST_F (Analyser, BinCentredFullScaleSineReadsZeroDecibelsBeforeTheTilt)
{
    // At 49152 Hz a bin is 6 Hz wide, so the 30 Hz point sits exactly on bin 5.
    fed.publishSampleRate (49152.0);
    for (int n = 0; n < kRing; ++n)
        fed.analyser().store (n, (float) std::sin (2.0 * juce::MathConstants<double>::pi * 30.0 * n / 49152.0));
    fed.analyser().setWritePosition (1234);

    MultibandGraph graph (processor, published);
    tick (graph, 40);

    EXPECT_NEAR (graph.analyser.spectrumDb[kPointAt30Hz], 0.0f - 15.18f, 0.01f);
}

TEST_F (Analyser, FlatSpectrumShowsTheTiltOfThreeDecibelsPerOctave)
{
    feedFlatSpectrum();
    MultibandGraph graph (processor, published);
    tick (graph, 40);

    const struct { int point; float db; } cases[] = {
        { kPointAt30Hz, -15.18f }, { kPointNear1kHz, 0.0f }, { kPointAt20kHz, 12.97f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (graph.analyser.spectrumDb[c.point], c.db, 0.01f) << "point " << c.point;
}

TEST_F (Analyser, SilenceSinksToMinus180PlusTheTilt)
{
    feedSilence();
    MultibandGraph graph (processor, published);
    tick (graph, 200);

    EXPECT_NEAR (graph.analyser.spectrumDb[kPointAt30Hz], -180.0f - 15.18f, 0.01f);
    EXPECT_NEAR (graph.analyser.spectrumDb[kPointNear1kHz], -180.0f, 0.01f);
    EXPECT_NEAR (graph.analyser.spectrumDb[kPointAt20kHz], -180.0f + 12.97f, 0.01f);
}

TEST_F (Analyser, CurveRisesBySixTenthsAndFallsByEighteenHundredthsPerTick)
{
    MultibandGraph graph (processor, published);
    auto& db = graph.analyser.spectrumDb[kPointNear1kHz];
    EXPECT_FLOAT_EQ (db, -120.0f);

    feedFlatSpectrum(); // 0 dB here
    tick (graph, 1);
    EXPECT_NEAR (db, -48.0f, 0.01f);
    tick (graph, 1);
    EXPECT_NEAR (db, -19.2f, 0.01f);

    feedSilence(); // -180 dB here
    tick (graph, 1);
    EXPECT_NEAR (db, -48.14f, 0.01f);
}

TEST_F (Analyser, EditorStartsTwelveTicksIntoTheFall)
{
    feedSilence();
    const auto editor = MultibandEditor::create (processor);

    // -180 + 60 x 0.82^12; eleven or thirteen ticks give -173.24 or -175.45.
    EXPECT_NEAR (editor->getGraph().analyser.spectrumDb[kPointNear1kHz], -174.45f, 0.02f);
}

TEST_F (Analyser, BandMetersFollowRisesAtOnceAndFallBackSlowly)
{
    MultibandGraph graph (processor, published);
    const struct { float level, reduction, shownLevel, shownReduction; } ticks[] = {
        { -10.0f, 6.0f, -10.0f, 6.0f },
        { -120.0f, 0.0f, -10.6f, 5.75f },
        { -120.0f, 0.0f, -11.2f, 5.5f },
        { -10.9f, 5.3f, -10.9f, 5.3f },
        { -11.0f, 5.2f, -11.0f, 5.2f },
        { -20.0f, 0.0f, -11.6f, 4.95f },
    };
    int n = 0;
    for (const auto& t : ticks)
    {
        // Each band gets its own offset, so a mixed-up band index shows.
        EngineReadings::Meters meters;
        for (int b = 0; b < 5; ++b)
        {
            meters.bandLevelDb[b] = t.level - (float) b;
            meters.bandReductionDb[b] = t.reduction == 0.0f ? 0.0f : t.reduction + (float) b;
        }
        fed.publishMeters (meters);
        graph.tick();
        for (int b = 0; b < 5; ++b)
        {
            EXPECT_NEAR (graph.analyser.levelDisplayDb[b], t.shownLevel - (float) b, 1.0e-4f) << "tick " << n << " band " << b;
            EXPECT_NEAR (graph.analyser.grDisplayDb[b], t.shownReduction + (float) b, 1.0e-4f) << "tick " << n << " band " << b;
        }
        ++n;
    }
}
} // namespace
