#include "ViewsTestSupport.h"
#include "MultibandEditor.h"
#include "ScaledEditor.h"

#include <gtest/gtest.h>

#include <cmath>

// Shown on a display, the window refreshes by itself (on the display's vertical blanks):
// audio that reaches the processor soon shows in the band graph's meters.
TEST (WindowRefresh, RunsWhileTheWindowIsShown)
{
    ScopedConfigHome home;
    installHostXErrorHandler();
    MultibandProcessor processor { createPluginWindow };
    processor.prepareToPlay (48000.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditorIfNeeded());
    auto& editor = dynamic_cast<MultibandEditor&> (dynamic_cast<qf::ScaledEditor&> (*window).getInner());
    window->addToDesktop (0);
    window->setVisible (true);

    const float* lowBand = &editor.getGraph().analyser.levelDisplayDb[0];
    ASSERT_LT (*lowBand, -100.0f);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    for (int n = 0; n < 8; ++n)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                block.setSample (c, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 80.0 * (n * 512 + i) / 48000.0));
        processor.processBlock (block, midi);
    }

    const auto start = juce::Time::getMillisecondCounter();
    while (*lowBand < -20.0f && juce::Time::getMillisecondCounter() - start < 5000)
    {
        dispatchPendingMessages();
        juce::Thread::sleep (5);
    }
    EXPECT_GT (*lowBand, -20.0f);
    window->removeFromDesktop();
}
