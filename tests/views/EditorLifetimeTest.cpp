#include "ViewsTestSupport.h"
#include "Palette.h"
#include "ScaledEditor.h"

#include <gtest/gtest.h>

#include <malloc.h>

namespace
{
// Bytes the process holds on the heap right now.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

struct Session
{
    MultibandProcessor processor { createPluginWindow };
    juce::AudioBuffer<float> block { 2, 512 };
    juce::MidiBuffer midi;
    int blocks = 0;

    Session()
    {
        installHostXErrorHandler();
        processor.prepareToPlay (48000.0, 512);
    }

    void process (int count)
    {
        for (int n = 0; n < count; ++n, ++blocks)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    block.setSample (c, i, 0.7f * (float) std::sin (0.01 * (blocks * 512 + i) * (c + 1)));
            processor.processBlock (block, midi);
        }
    }

    // What a host does when the window opens and closes again: asks the processor for its
    // editor, shows it on the desktop and deletes it.
    void openAndClose()
    {
        const int onDesktop = juce::Desktop::getInstance().getNumComponents();
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->addToDesktop (0);
            editor->setVisible (true);
            EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), onDesktop + 1);
            process (4);
            dispatchPendingMessages();
            editor->repaint();
            dispatchPendingMessages();
            EXPECT_EQ (processor.getActiveEditor(), editor.get());
        }
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), onDesktop);
        process (2);
        dispatchPendingMessages();
    }
};

TEST (EditorLifetime, OpensAndClosesFiftyTimesWhileAudioRuns)
{
    ScopedConfigHome home;
    Session session;

    // The first windows fill the font, glyph, image and window-system caches for good.
    for (int n = 0; n < 10; ++n)
        session.openAndClose();
    const auto settled = heapInUse();

    for (int n = 0; n < 50; ++n)
        session.openAndClose();

    // One editor holds well over 100 kB (the analyser's buffers and FFT tables alone), so
    // leaking one each time would pass this bound more than twice over; what caches still
    // take now and then stays far below it.
    const auto grown = heapInUse() > settled ? heapInUse() - settled : 0;
    EXPECT_LT (grown, (size_t) 2 * 1024 * 1024) << "heap grew by " << grown << " bytes over 50 windows";
    EXPECT_EQ (session.blocks, 10 * 6 + 50 * 6);
}

TEST (EditorLifetime, ClosingInsideADocumentWindow)
{
    ScopedConfigHome home;
    Session session;
    for (int n = 0; n < 10; ++n)
    {
        juce::DocumentWindow window ("QF Braidwell", qf::kBg, juce::DocumentWindow::closeButton);
        window.setContentOwned (session.processor.createEditorIfNeeded(), true);
        window.setVisible (true);
        EXPECT_EQ (window.getContentComponent()->getWidth(), 946);
        session.process (3);
        dispatchPendingMessages();
        window.clearContentComponent();
        EXPECT_EQ (session.processor.getActiveEditor(), nullptr);
    }
}
} // namespace
