#include "GoldenCases.h"
#include "MultibandProcessor.h"
#include "ProcessorAccess.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

// A short fixed signal through the real processor over a table of settings, compared with
// renders committed beside this file. Set BRAIDWELL_REGENERATE_GOLDEN=1 to rewrite them
// after a change that is meant to alter the sound.
namespace
{
using golden::Case;
using golden::kFrames;
using golden::kRate;
using golden::kTolerance;
using golden::cases;

juce::AudioBuffer<float> testSignal (int channels)
{
    juce::AudioBuffer<float> signal (channels, kFrames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < kFrames; ++i)
            signal.setSample (c, i, golden::signal (c, i));
    return signal;
}

using processoraccess::set;

juce::AudioBuffer<float> render (const Case& c)
{
    MultibandProcessor processor;
    processor.setPlayConfigDetails (c.channels, c.channels, kRate, c.blockSize);
    for (const auto& [id, value] : c.settings)
        set (processor, id, value);
    processor.prepareToPlay (kRate, c.blockSize);

    auto audio = testSignal (c.channels);
    juce::MidiBuffer midi;
    for (int start = 0; start < kFrames; start += c.blockSize)
    {
        if (start == c.halfWayAt())
            for (const auto& [id, value] : c.halfWay)
                set (processor, id, value);
        const int n = std::min (c.blockSize, kFrames - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), c.channels, start, n);
        processor.processBlock (block, midi);
    }
    return audio;
}

juce::File referenceFile (const char* name)
{
    return juce::File (BRAIDWELL_GOLDEN_DIR).getChildFile (name);
}

void write (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), kRate, (unsigned) audio.getNumChannels(), 32, {}, 0));
    ASSERT_NE (writer, nullptr);
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

juce::AudioBuffer<float> read (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

TEST (GoldenRender, EverySettingMatchesItsReference)
{
    const bool regenerate = std::getenv ("BRAIDWELL_REGENERATE_GOLDEN") != nullptr;
    for (const auto& c : cases())
    {
        SCOPED_TRACE (c.name);
        const auto rendered = render (c);
        const auto file = referenceFile (c.fileName().c_str());
        if (regenerate)
        {
            write (file, rendered);
            continue;
        }

        const auto reference = read (file);
        ASSERT_EQ (reference.getNumChannels(), c.channels) << file.getFullPathName();
        ASSERT_EQ (reference.getNumSamples(), kFrames);
        float worst = 0.0f, peak = 0.0f;
        int worstAt = 0;
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < kFrames; ++i)
            {
                const float d = std::abs (rendered.getSample (ch, i) - reference.getSample (ch, i));
                peak = std::max (peak, std::abs (reference.getSample (ch, i)));
                if (d > worst)
                {
                    worst = d;
                    worstAt = i;
                }
            }
        EXPECT_LE (worst, kTolerance) << "largest difference at sample " << worstAt;
        // A reference of silence would prove nothing.
        EXPECT_GT (peak, 0.05f);
    }
}

TEST (GoldenRender, TheSettingsMakeADifference)
{
    // Each case must sound different from the defaults, or it tests nothing new.
    const auto defaults = render (cases().front());
    for (size_t k = 1; k < cases().size(); ++k)
    {
        const auto& c = cases()[k];
        if (c.channels != defaults.getNumChannels())
            continue;
        const auto rendered = render (c);
        float largest = 0.0f;
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < kFrames; ++i)
                largest = std::max (largest, std::abs (rendered.getSample (ch, i) - defaults.getSample (ch, i)));
        EXPECT_GT (largest, 0.01f) << c.name;
    }
}
} // namespace
