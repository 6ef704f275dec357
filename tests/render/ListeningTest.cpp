// The listening aids, as they are defined: Delta is what the compressors take away (the
// output less the delta is the uncompressed parallel sum; silence where nothing is
// compressed), rendered by the real renderer; Match plays a bypassed input at the processed
// sound's loudness and never touches the processed output; neither is a setting.
#include "DemoMix.h"
#include "DirectRender.h"
#include "FactoryPresets.h"
#include "LoudnessMeter.h"
#include "MultibandProcessor.h"
#include "TemporaryFolder.h"
#include "TestAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace listeningtest
{
juce::AudioBuffer<float> renderFile (const juce::File& in, const juce::File& out, juce::StringArray extra)
{
    juce::StringArray arguments { "render", in.getFullPathName(), out.getFullPathName() };
    arguments.addArray (extra);
    std::string errors;
    EXPECT_EQ (directrender::runCommand (arguments, errors), 0) << errors;
    return testaudio::readWav (out).samples;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, const juce::AudioBuffer<float>& c)
{
    float worst = 0.0f;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i) - c.getSample (ch, i)));
    return worst;
}

void applyPreset (MultibandProcessor& processor, const char* name)
{
    const auto* preset = findFactoryPreset (name);
    ASSERT_NE (preset, nullptr);
    processor.compareSlots().loadPreset (preset->snapshot(), preset->name, false);
}

void setParameter (MultibandProcessor& processor, const char* id, float value)
{
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.apvts.getParameter (id));
    ASSERT_NE (parameter, nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

TEST (Delta, IsWhatTheCompressorsTakeAwayAsTheRendererRendersIt)
{
    ScratchFolder folder;
    const auto demo = DemoMix::make();
    const auto in = folder.file ("in.wav");
    testaudio::writeWav (in, demo.samples, demo.sampleRate);
    juce::StringArray compressing;
    for (const auto& s : directrender::kSettings)
        compressing.addArray ({ "--set", juce::String (s.id) + "=" + juce::String (s.value) });

    struct Row
    {
        const char* name;
        juce::StringArray extra;
    };
    const Row rows[] = {
        { "every band compressing", {} },
        { "two bands soloed, one of them bypassed", { "--set", "solo2=Solo", "--set", "solo4=Solo", "--set", "byp4=Bypass" } },
        { "automatic release, levels off in one band", { "--set", "auto=On", "--set", "lvl3=-30" } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto settings = compressing;
        settings.addArray (row.extra);
        auto uncompressedSettings = settings;
        // Thresholds at the top: the demo's bands stay below them, so nothing is reduced.
        for (int band = 1; band <= 5; ++band)
            uncompressedSettings.addArray ({ "--set", "thr" + juce::String (band) + "=0" });
        auto deltaSettings = settings;
        deltaSettings.add ("--delta");
        auto silentDelta = uncompressedSettings;
        silentDelta.add ("--delta");

        const auto output = renderFile (in, folder.file ("out.wav"), settings);
        const auto delta = renderFile (in, folder.file ("delta.wav"), deltaSettings);
        const auto uncompressed = renderFile (in, folder.file ("plain.wav"), uncompressedSettings);
        ASSERT_EQ (output.getNumSamples(), demo.samples.getNumSamples());
        // The output plus the inverted delta is the uncompressed parallel sum.
        EXPECT_LT (largestDifference (output, delta, uncompressed), 2.0e-6f);
        // There is something to hear, and with nothing compressed, nothing at all.
        EXPECT_GT (delta.getMagnitude (0, delta.getNumSamples()), 0.01f);
        const auto none = renderFile (in, folder.file ("none.wav"), silentDelta);
        int firstHeard = -1;
        for (int i = 0; i < none.getNumSamples() && firstHeard < 0; ++i)
            if (std::abs (none.getSample (0, i)) + std::abs (none.getSample (1, i)) >= 1.0e-6f)
                firstHeard = i;
        EXPECT_EQ (firstHeard, -1) << "heard from sample " << firstHeard << " at "
                                   << (firstHeard >= 0 ? none.getSample (0, firstHeard) : 0.0f);
    }
}

TEST (Match, BypassPlaysTheInputAtTheProcessedLoudnessAndLeavesTheProcessedOutputAlone)
{
    constexpr int kBlock = 512;
    constexpr double kRate = DemoMix::kSampleRate;
    const auto demo = DemoMix::make();
    const int blocksPerDemo = demo.samples.getNumSamples() / kBlock;

    // Five-Band Master makes the mix quieter; the demo loops for 10 s processed, then 8 s
    // bypassed. Once with Match, once without; the processed part must be the same to the
    // bit, the bypassed part with Match as loud as the processed part was.
    const auto run = [&] (bool match) {
        MultibandProcessor processor;
        processor.setRateAndBufferSizeDetails (kRate, kBlock);
        applyPreset (processor, "Five-Band Master");
        processor.setMatch (match);
        processor.prepareToPlay (kRate, kBlock);
        const int blocks = (int) (18.0 * kRate) / kBlock;
        juce::AudioBuffer<float> out (2, blocks * kBlock);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            if (b == (int) (10.0 * kRate) / kBlock)
                setParameter (processor, "bypass", 1.0f);
            juce::AudioBuffer<float> block (2, kBlock);
            const int from = (b % blocksPerDemo) * kBlock;
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, demo.samples, c, from, kBlock);
            processor.processBlock (block, midi);
            for (int c = 0; c < 2; ++c)
                out.copyFrom (c, b * kBlock, block, c, 0, kBlock);
        }
        return out;
    };
    const auto shortTermAt = [&] (const juce::AudioBuffer<float>& audio, double seconds) {
        LoudnessMeter meter;
        meter.prepare (kRate, 2);
        const int end = std::min (audio.getNumSamples(), (int) (seconds * kRate)); // whole blocks end short of it
        const int start = end - (int) (3.0 * kRate);
        const float* at[] = { audio.getReadPointer (0, start), audio.getReadPointer (1, start) };
        meter.add (at, end - start);
        return meter.shortTermLufs().value_or (-999.0);
    };

    const auto matched = run (true), plain = run (false);
    const int bypassedAt = (int) (10.0 * kRate) / kBlock * kBlock;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < bypassedAt; ++i)
            ASSERT_EQ (matched.getSample (c, i), plain.getSample (c, i)) << "processed output changed at sample " << i;

    const double processed = shortTermAt (matched, 10.0);
    const double bypassedMatched = shortTermAt (matched, 18.0), bypassedPlain = shortTermAt (plain, 18.0);
    EXPECT_NEAR (bypassedMatched, processed, 0.5);
    // Without Match, the comparison is decided by level: the test would see it.
    EXPECT_GT (std::abs (bypassedPlain - processed), 1.0);
}

TEST (ListeningAids, AreNoSettingsAndOffInEveryNewInstance)
{
    MultibandProcessor processor;
    EXPECT_FALSE (processor.isMatching());
    EXPECT_FALSE (processor.isDelta());
    juce::MemoryBlock off, on;
    processor.getStateInformation (off);
    processor.setMatch (true);
    processor.setDelta (true);
    processor.getStateInformation (on);
    EXPECT_EQ (on, off) << "a saved state holds no listening aid";

    // An A/B switch and a preset leave them as the user set them.
    processor.compareSlots().switchTo (CompareSlots::Slot::b);
    applyPreset (processor, "Drum Bus Punch");
    EXPECT_TRUE (processor.isMatching());
    EXPECT_TRUE (processor.isDelta());

    // A session that opens the state opens them off.
    MultibandProcessor reopened;
    reopened.setStateInformation (on.getData(), (int) on.getSize());
    EXPECT_FALSE (reopened.isMatching());
    EXPECT_FALSE (reopened.isDelta());
    // No host sees them: they are not among the parameters.
    for (auto* parameter : reopened.getParameters())
    {
        const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        ASSERT_NE (withId, nullptr);
        EXPECT_FALSE (withId->paramID.containsIgnoreCase ("match") || withId->paramID.containsIgnoreCase ("delta")) << withId->paramID;
    }
}
} // namespace listeningtest
