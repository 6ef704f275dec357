#include "FixtureProcessor.h"
#include "NeonBackdrop.h"
#include "Palette.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Sets or clears "QF_NEON" for one test and restores the absence afterwards.
struct NeonSwitch
{
    explicit NeonSwitch (const char* value)
    {
        if (value != nullptr)
            ::setenv ("QF_NEON", value, 1);
        else
            ::unsetenv ("QF_NEON");
    }
    ~NeonSwitch() { ::unsetenv ("QF_NEON"); }
};

void paintInto (qf::Editor& editor)
{
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (image);
    editor.paint (g);
}
} // namespace

TEST (NeonBackdrop, IsSwitchedOnByThePresenceOfTheVariable)
{
    struct Case { const char* value; bool on; };
    for (const auto& c : { Case { nullptr, false }, Case { "", true }, Case { "0", true } })
    {
        NeonSwitch neon (c.value);
        FixtureProcessor processor;
        const auto editor = makeEditor (processor, { "gain" });
        EXPECT_EQ (editor->hasBackdrop(), c.on) << (c.value == nullptr ? "unset" : c.value);
    }
}

TEST (NeonBackdrop, RendersOncePerSize)
{
    NeonSwitch neon ("");
    FixtureProcessor processor;
    const auto editor = makeEditor (processor, { "gain" });
    EXPECT_FALSE (editor->getBackdropCache().isValid());

    paintInto (*editor);
    const auto first = editor->getBackdropCache();
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getWidth(), 2 * editor->getWidth());
    EXPECT_EQ (first.getHeight(), 2 * editor->getHeight());

    paintInto (*editor);
    EXPECT_EQ (editor->getBackdropCache().getPixelData(), first.getPixelData());

    editor->setSize (editor->getWidth() + 1, editor->getHeight());
    paintInto (*editor);
    EXPECT_NE (editor->getBackdropCache().getPixelData(), first.getPixelData());
    EXPECT_EQ (editor->getBackdropCache().getWidth(), 2 * editor->getWidth());
}

TEST (NeonBackdrop, SwitchingItOnAgainDropsTheCache)
{
    NeonSwitch neon ("");
    FixtureProcessor processor;
    const auto editor = makeEditor (processor, { "gain" });
    paintInto (*editor);
    ASSERT_TRUE (editor->getBackdropCache().isValid());

    editor->setNeonBackdrop (false);
    EXPECT_FALSE (editor->getBackdropCache().isValid());
}

TEST (NeonBackdrop, EmptyAreaDrawsNothing)
{
    juce::Image cache;
    const qf::NeonBackdrop backdrop (cache, false);
    juce::Image target (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (target);
    backdrop (g, {});
    EXPECT_FALSE (cache.isValid());
    EXPECT_EQ (target.getPixelAt (1, 1).getAlpha(), 0);
}

TEST (NeonBackdrop, EveryStrandIsPinchedAtBothEnds)
{
    const juce::Point<float> from { -50.0f, 130.0f };
    const juce::Point<float> to { 186.0f, 206.0f };

    for (int i = 0; i < 6; ++i)
    {
        const auto start = qf::NeonBackdrop::strandPoint (from, to, 10.0f, 0.62f, 2.5f, i, 6, 34.0f, 0.0f);
        const auto end = qf::NeonBackdrop::strandPoint (from, to, 10.0f, 0.62f, 2.5f, i, 6, 34.0f, 1.0f);
        EXPECT_NEAR (start.getDistanceFrom (from), 0.0f, 1.0e-4f) << i;
        EXPECT_NEAR (end.getDistanceFrom (to), 0.0f, 1.0e-4f) << i;
    }

    // Outer strands bulge apart in the middle; a zero-length bundle stays finite.
    const auto outer0 = qf::NeonBackdrop::strandPoint (from, to, 0.0f, 0.62f, 2.5f, 0, 6, 34.0f, 0.5f);
    const auto outer5 = qf::NeonBackdrop::strandPoint (from, to, 0.0f, 0.62f, 2.5f, 5, 6, 34.0f, 0.5f);
    EXPECT_GT (outer0.getDistanceFrom (outer5), 30.0f);
    const auto pinned = qf::NeonBackdrop::strandPoint (from, from, 10.0f, 1.0f, 0.3f, 2, 6, 16.0f, 0.5f);
    EXPECT_TRUE (std::isfinite (pinned.x) && std::isfinite (pinned.y));
}
