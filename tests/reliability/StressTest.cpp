#include "HostControl.h"
#include "JuceMessageQueue.h"
#include "PluginWindow.h"
#include "ThresholdGestures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

namespace
{
constexpr int kBlocks = 3000;
constexpr int kMaxBlock = 4096;
// The audio thread waits for the message thread after this many blocks, so both stay
// busy together for the whole run whatever the build's speed.
constexpr int kBlocksPerRound = 8;
constexpr double kRates[] = { 44100.0, 48000.0, 96000.0 };

// What a host's audio callback does: blocks of random length (sometimes empty), now and
// then a parameter automated from the audio thread, and a re-prepare (at another rate)
// between blocks, which a host may do without stopping its other threads.
class AudioThread
{
public:
    AudioThread (MultibandProcessor& p, const std::atomic<int>& rounds) : processor (p), messageRounds (rounds) {}

    void run()
    {
        std::mt19937 rng (11);
        std::uniform_int_distribution<int> length (1, kMaxBlock);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        juce::MidiBuffer midi;
        for (int n = 0; n < kBlocks; ++n)
        {
            while (messageRounds.load() < n / kBlocksPerRound)
                std::this_thread::yield();

            if (n % 1000 == 999)
                processor.prepareToPlay (kRates[(n / 1000) % 3], kMaxBlock);
            if (n % 5 == 0)
                hostcontrol::setNormalised (processor, params::all()[rng() % params::all().size()].id, unit (rng));

            const int size = rng() % 20 == 0 ? 0 : length (rng);
            juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, size);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < size; ++i)
                    block.setSample (c, i, unit (rng) - 0.5f);
            processor.processBlock (block, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < size; ++i)
                    if (! std::isfinite (block.getSample (c, i)))
                        ++nonFinite;
        }
        finished = true;
    }

    std::atomic<bool> finished { false };
    std::atomic<int> nonFinite { 0 };

private:
    MultibandProcessor& processor;
    const std::atomic<int>& messageRounds;
    juce::AudioBuffer<float> storage { 2, kMaxBlock };
};

// What the host's message thread does meanwhile: save and load state, automate from the
// user interface, move the linked thresholds as the window does, open, paint and close
// the editor, and let JUCE's own timers and async updates run.
class MessageThreadActions
{
public:
    explicit MessageThreadActions (MultibandProcessor& p) : processor (p) {}

    void oneRound()
    {
        switch (rng() % 6)
        {
            case 0: processor.getStateInformation (saved); ++saves; break;
            case 1:
                if (! saved.isEmpty())
                    processor.setStateInformation (saved.getData(), (int) saved.getSize());
                ++loads;
                break;
            case 2: automate(); break;
            case 3: moveLinkedThresholds(); break;
            case 4: editorStep(); break;
            default:
                for (int i = 0; i < 50 && juceloop::dispatchNextMessage(); ++i)
                    ++dispatched;
                break;
        }
    }

    void closeEditor() { editor.reset(); }

    int saves = 0, loads = 0, automations = 0, links = 0, opened = 0, painted = 0, dispatched = 0;

private:
    void automate()
    {
        auto* parameter = processor.apvts.getParameter (params::all()[rng() % params::all().size()].id);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (rng));
        parameter->endChangeGesture();
        ++automations;
    }

    void moveLinkedThresholds()
    {
        const int band = (int) (rng() % params::kNumBands);
        if (rng() % 2 == 0)
        {
            thresholds.setOnce (band, std::uniform_real_distribution<float> (-60.0f, 0.0f) (rng));
        }
        else
        {
            thresholds.begin (band);
            for (int move = 0; move < 4; ++move)
                thresholds.moveTo (std::uniform_real_distribution<float> (-60.0f, 0.0f) (rng));
            thresholds.end();
        }
        ++links;
    }

    void editorStep()
    {
        if (editor == nullptr)
        {
            // Painted off screen: a bare virtual display has no window manager, whose
            // atoms JUCE's windows need.
            editor.reset (processor.createEditorIfNeeded());
            editor->setVisible (true);
            ++opened;
            return;
        }
        juce::Image image (juce::Image::ARGB, std::max (1, editor->getWidth()), std::max (1, editor->getHeight()), true);
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
        ++painted;
        if (rng() % 3 == 0)
            editor.reset();
    }

    MultibandProcessor& processor;
    ThresholdGestures thresholds { processor.apvts };
    std::mt19937 rng { 5 };
    juce::MemoryBlock saved;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

TEST (Stress, AudioThreadAgainstStateParametersLinkAndEditor)
{
    MultibandProcessor processor { createPluginWindow };
    processor.prepareToPlay (48000.0, kMaxBlock);

    std::atomic<int> rounds { 0 };
    AudioThread audio (processor, rounds);
    MessageThreadActions actions (processor);

    std::thread audioThread ([&audio] { audio.run(); });
    while (! audio.finished)
    {
        actions.oneRound();
        ++rounds;
    }
    audioThread.join();
    actions.closeEditor();

    EXPECT_EQ (audio.nonFinite.load(), 0);
    for (int count : { actions.saves, actions.loads, actions.automations, actions.links, actions.opened, actions.painted, actions.dispatched })
        EXPECT_GT (count, 5);

    juce::MemoryBlock finalState;
    processor.getStateInformation (finalState);
    MultibandProcessor reloaded;
    reloaded.setStateInformation (finalState.getData(), (int) finalState.getSize());
    for (const auto& parameter : params::all())
        EXPECT_EQ (reloaded.apvts.getRawParameterValue (parameter.id)->load(), processor.apvts.getRawParameterValue (parameter.id)->load())
            << parameter.id;
}
} // namespace
