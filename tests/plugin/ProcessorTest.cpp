/*
 * Drives a MultibandProcessor from the outside, as a host would: bus layouts, its answers about
 * itself, program changes, window creation and played blocks. Tests set parameters through apvts
 * or by choosing a program, call prepareToPlay before any processBlock, then read the result from
 * the audio or from published(). Each test builds its own processors, so none depends on another
 * having run.
 */
#include "AllocationCounter.h"
#include "FactoryPresets.h"
#include "MultibandProcessor.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

Layout layout (juce::AudioChannelSet in, juce::AudioChannelSet out)
{
    Layout l;
    l.inputBuses.add (in);
    l.outputBuses.add (out);
    return l;
}

TEST (Processor, BusLayouts)
{
    MultibandProcessor p;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (mono, mono)));
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (stereo, stereo)));
    // Both sides must have the same channel count, and it must be one or two: mono to stereo
    // breaks the first rule, LCR in and out the second.
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (mono, stereo)));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (stereo, mono)));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (juce::AudioChannelSet::createLCR(), juce::AudioChannelSet::createLCR())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (juce::AudioChannelSet::quadraphonic(), juce::AudioChannelSet::quadraphonic())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (juce::AudioChannelSet::disabled(), juce::AudioChannelSet::disabled())));

    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (p.getMainBusNumOutputChannels(), 2);
}

TEST (Processor, FixedAnswersAndTheProgramList)
{
    MultibandProcessor p;
    EXPECT_EQ (p.getName(), "QF Braidwell");
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    // Without a window to make, as the tools run it; the formats give it theirs.
    EXPECT_FALSE (p.hasEditor());
    EXPECT_EQ (p.createEditor(), nullptr);
    // The factory presets as programs, "Init" first, under the names the window shows.
    ASSERT_EQ (p.getNumPrograms(), (int) factoryPresets().size());
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Init");
    EXPECT_EQ (p.getProgramName (1), "Mix Bus Glue");
    EXPECT_EQ (p.getProgramName (p.getNumPrograms()), "");
    // Choosing a program also loads it: the threshold and the compare slot's origin change along
    // with the program number.
    p.setCurrentProgram (1);
    EXPECT_EQ (p.getCurrentProgram(), 1);
    EXPECT_FLOAT_EQ (p.parameter (params::kThreshold, 0).convertFrom0to1 (p.parameter (params::kThreshold, 0).getValue()), -18.0f);
    EXPECT_EQ (p.compareSlots().activeOrigin().name, "Mix Bus Glue");
    p.changeProgramName (0, "renamed");
    EXPECT_EQ (p.getProgramName (0), "Init");
    // Indexes just outside the list at either end are ignored, so program 1 from the earlier call
    // stays current.
    p.setCurrentProgram (-1);
    p.setCurrentProgram (p.getNumPrograms());
    EXPECT_EQ (p.getCurrentProgram(), 1);
    p.setCurrentProgram (0);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_FLOAT_EQ (p.parameter (params::kThreshold, 0).convertFrom0to1 (p.parameter (params::kThreshold, 0).getValue()), 0.0f);
    p.prepareToPlay (44100.0, 512);
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_EQ (p.published().crossoverHz (0), 160.0f);
}

TEST (Processor, MakesItsWindowThroughTheFactoryItWasGiven)
{
    // The lambda holds askedFor by reference, so it is declared before the processor and outlives
    // it.
    MultibandProcessor* askedFor = nullptr;
    MultibandProcessor p ([&askedFor] (MultibandProcessor& processor) -> juce::AudioProcessorEditor* {
        askedFor = &processor;
        return new juce::GenericAudioProcessorEditor (processor);
    });
    EXPECT_TRUE (p.hasEditor());
    // The caller owns the editor. Declared after p, it is destroyed first, while the processor it
    // refers to still exists.
    const std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    EXPECT_NE (editor, nullptr);
    EXPECT_EQ (askedFor, &p);
}

TEST (Processor, CrossoversFollowTheSampleRate)
{
    MultibandProcessor p;
    EXPECT_EQ (p.published().crossoverHz (3), -1.0f);
    auto* xo4 = p.apvts.getParameter ("xo4");
    xo4->setValueNotifyingHost (1.0f);
    // The published crossover stops at 0.45 of the sample rate: 0.45 * 22050 = 9922.5 Hz. At 48000
    // that limit would be 21600 Hz, so the full 16000 comes back without xo4 being set again.
    p.prepareToPlay (22050.0, 256);
    EXPECT_FLOAT_EQ (p.published().crossoverHz (3), 9922.5f);
    EXPECT_EQ (p.published().sampleRate(), 22050.0);
    p.prepareToPlay (48000.0, 256);
    EXPECT_FLOAT_EQ (p.published().crossoverHz (3), 16000.0f);
}

// The seed fixes the noise: two calls with the same arguments give identical buffers, so two
// processors can be fed the same input.
juce::AudioBuffer<float> noiseBuffer (int channels, int samples, unsigned seed)
{
    juce::AudioBuffer<float> b (channels, samples);
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            b.setSample (c, i, dist (rng));
    return b;
}

// Same frequencies at a new rate: the filters must still be recomputed for it.
TEST (Processor, PrepareAtANewRateMatchesAFreshInstanceAtThatRate)
{
    MultibandProcessor moved, fresh;
    moved.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;
    // Gives moved a history of other audio, which must leave no trace in its output after the
    // second prepareToPlay.
    auto warmup = noiseBuffer (2, 512, 1);
    moved.processBlock (warmup, midi);

    moved.prepareToPlay (44100.0, 512);
    fresh.prepareToPlay (44100.0, 512);
    auto a = noiseBuffer (2, 2048, 2);
    auto b = noiseBuffer (2, 2048, 2);
    moved.processBlock (a, midi);
    fresh.processBlock (b, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i));
}

TEST (Processor, ProcessBlockNeverAllocates)
{
    MultibandProcessor p;
    for (const char* id : { "lvl1", "lvl3", "solo2" })
        p.apvts.getParameter (id)->setValueNotifyingHost (0.9f);
    p.prepareToPlay (48000.0, 4096);
    juce::MidiBuffer midi;
    // Making buffers allocates, so they all exist before the counter starts. They cover the full
    // promised block, fewer and more channels than stereo, and no channels at all.
    auto stereo = noiseBuffer (2, 4096, 3);
    auto mono = noiseBuffer (1, 100, 4);
    auto three = noiseBuffer (3, 777, 5);
    juce::AudioBuffer<float> none (0, 64);

    AllocationCounter counter;
    p.processBlock (stereo, midi);
    p.processBlock (mono, midi);
    p.processBlock (three, midi);
    p.processBlock (none, midi);
    EXPECT_EQ (counter.count(), 0);
}

TEST (Processor, HostIsToldGainReductionExceptWhenBypassed)
{
    MultibandProcessor p;
    p.apvts.getParameter ("thr1")->setValueNotifyingHost (0.0f); // -60 dB
    p.prepareToPlay (48000.0, 512);
    // A steady 0.5 is about -6 dB, some 54 dB over the threshold, and 4800 samples give the
    // compressor 100 ms to respond.
    juce::AudioBuffer<float> loud (2, 4800);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (loud.getWritePointer (c), 0.5f, 4800);
    juce::MidiBuffer midi;
    p.processBlock (loud, midi);
    EXPECT_GT (p.hostGainReductionDb(), 10.0f);
    EXPECT_NE (p.getVST3ClientExtensions(), nullptr);

    p.apvts.getParameter ("bypass")->setValueNotifyingHost (1.0f);
    // No block is played after the switch: the host's figure drops to 0 at once, while the
    // published band reading keeps what the last block left.
    EXPECT_EQ (p.hostGainReductionDb(), 0.0f);
    EXPECT_GT (p.published().bandGainReductionDb (0), 10.0f);
}
} // namespace
