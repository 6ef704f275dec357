#include "FixtureProcessor.h"
#include "RecordingContext.h"

#include <gtest/gtest.h>

namespace
{
struct Refresh : ::testing::Test
{
    FixtureProcessor processor;
    float feedValue = 0.0f;
    std::unique_ptr<qf::Editor> editor;

    void SetUp() override
    {
        EditorOptions options;
        options.feed = [this] { return feedValue; };
        editor = makeEditor (processor, { "!power", "gain", "~link", "auto", "mix", "thr1" }, options);
    }

    void paint()
    {
        RecordingContext context;
        juce::Graphics g (context);
        editor->paint (g);
    }
};
} // namespace

TEST_F (Refresh, FeedRisesAtOnceAndFallsByAFifthPerTick)
{
    struct Tick { float feed; float level; };
    const Tick ticks[] {
        { 12.0f, 12.0f }, { 0.0f, 9.6f }, { 0.0f, 7.68f }, { 0.0f, 6.144f }, { 0.0f, 4.9152f },
        { 8.0f, 8.0f }, { -3.0f, 6.4f }, // a negative feed counts as 0
    };

    for (const auto& tick : ticks)
    {
        feedValue = tick.feed;
        editor->advanceRefresh();
        EXPECT_NEAR (editor->getFeedLevel(), tick.level, 1.0e-5f) << tick.feed;
    }
}

TEST_F (Refresh, NegativeFeedNeverTakesTheLevelBelowZero)
{
    feedValue = -3.0f;
    for (int i = 0; i < 3; ++i)
        editor->advanceRefresh();
    EXPECT_EQ (editor->getFeedLevel(), 0.0f);
}

TEST_F (Refresh, MeterRegionIsRequestedOnEveryTick)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (editor->advanceRefresh().meter, juce::Rectangle<int> (704, 44, 82, 172));

    editor->setSize (100, 40); // a zero-sized meter still gets a 60 x 44 region
    EXPECT_EQ (editor->advanceRefresh().meter, juce::Rectangle<int> (94, 36, 60, 44));
}

TEST_F (Refresh, LatencyWatchRepeatsUntilAPaintHasShownTheLatency)
{
    const juce::Rectangle<int> header { 0, 0, 780, 48 };

    // Nothing has been painted yet.
    EXPECT_EQ (editor->advanceRefresh().header, header);
    EXPECT_EQ (editor->advanceRefresh().header, header);
    paint();
    EXPECT_TRUE (editor->advanceRefresh().header.isEmpty());

    processor.setLatencySamples (64);
    EXPECT_EQ (editor->advanceRefresh().header, header);
    EXPECT_EQ (editor->advanceRefresh().header, header);
    paint();
    EXPECT_EQ (editor->getShownLatency(), 64);
    EXPECT_TRUE (editor->advanceRefresh().header.isEmpty());
}

TEST_F (Refresh, TimerRunsFromConstruction)
{
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), 33);
}

TEST (EditorTeardown, DetachesTheLookBeforeTheWidgetsGo)
{
    FixtureProcessor processor;
    auto editor = makeEditor (processor, { "!power", "gain>byp", "~link", "quad", "*Reset:gain" });
    juce::Component::SafePointer<juce::Component> knob (editor->getControls()[0]->slider.get());
    EXPECT_NE (&knob->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());

    editor.reset();
    EXPECT_EQ (knob.getComponent(), nullptr);
    // The parameters still notify without reaching any destroyed widget.
    processor.set ("gain", 3.0f);
    processor.set ("byp", 1.0f);
    processor.set ("link", 1.0f);
}
