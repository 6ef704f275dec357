#include "MultibandProcessor.h"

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
constexpr double kRate = 48000.0;
constexpr int kFrames = 14400; // 0.3 s: loud, quiet, loud again
// Float sums taken in another order differ by a few ulps; a real change is far larger.
constexpr float kTolerance = 2.0e-5f;

struct Case
{
    const char* name;
    std::vector<std::pair<const char*, float>> settings;
    int blockSize = 512;
    int channels = 2;
    // Set half-way through the render, as automation would.
    std::vector<std::pair<const char*, float>> halfWay = {};
};

std::vector<std::pair<const char*, float>> compressing (float dry = -40.0f)
{
    return { { "thr1", -30.0f }, { "thr2", -30.0f }, { "thr3", -30.0f }, { "thr4", -30.0f }, { "thr5", -30.0f },
             { "lvl1", 0.0f }, { "lvl2", 0.0f }, { "lvl3", 0.0f }, { "lvl4", 0.0f }, { "lvl5", 0.0f },
             { "ratio", 6.0f }, { "dry", dry } };
}

template <typename... Extra>
std::vector<std::pair<const char*, float>> with (std::vector<std::pair<const char*, float>> base, Extra... extra)
{
    (base.push_back (extra), ...);
    return base;
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> table {
        { "defaults", {} },
        { "compressing", compressing() },
        { "auto_release", with (compressing(), std::pair { "auto", 1.0f }, std::pair { "rel3", 50.0f }) },
        { "solo_bypass", with (compressing (-6.0f), std::pair { "solo2", 1.0f }, std::pair { "solo4", 1.0f }, std::pair { "byp4", 1.0f }) },
        { "band_bypass_and_global", with (compressing (-3.0f), std::pair { "byp1", 1.0f }, std::pair { "out", -2.0f }), 512, 2,
          { { "bypass", 1.0f } } },
        { "crossovers_moved", with (compressing (-12.0f), std::pair { "xo1", 80.0f }, std::pair { "xo2", 1200.0f },
                                    std::pair { "xo3", 2500.0f }, std::pair { "xo4", 9000.0f }), 512, 2,
          { { "xo2", 400.0f }, { "xo3", 5800.0f } } },
        { "block_size_1", with (compressing (-6.0f), std::pair { "lvlall", 3.0f }, std::pair { "out", -2.0f }), 1, 2,
          { { "lvl2", -40.0f }, { "thr5", -10.0f } } },
        { "mono", with (compressing(), std::pair { "att1", 2.0f }, std::pair { "rel5", 500.0f }), 64, 1 },
    };
    return table;
}

// Deterministic on every platform: sines and a linear congruential noise, louder in the
// first and last thirds, with the right channel a little different from the left.
juce::AudioBuffer<float> testSignal (int channels)
{
    juce::AudioBuffer<float> signal (channels, kFrames);
    std::uint32_t state = 12345u;
    for (int i = 0; i < kFrames; ++i)
    {
        const double t = i / kRate;
        const float loud = (i < kFrames / 3 || i >= 2 * kFrames / 3) ? 1.0f : 0.03f;
        state = state * 1664525u + 1013904223u;
        const float noise = (float) (state >> 8) / 16777216.0f * 2.0f - 1.0f;
        for (int c = 0; c < channels; ++c)
        {
            const double offset = c * 0.7;
            const double v = 0.35 * std::sin (2.0 * juce::MathConstants<double>::pi * 90.0 * t + offset)
                           + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 1100.0 * t)
                           + 0.1 * std::sin (2.0 * juce::MathConstants<double>::pi * 7000.0 * t + 2.0 * offset);
            signal.setSample (c, i, loud * ((float) v + 0.08f * (c == 0 ? noise : -noise)));
        }
    }
    return signal;
}

void set (MultibandProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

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
        if (start <= kFrames / 2 && kFrames / 2 < start + c.blockSize)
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
    return juce::File (BRAIDWELL_GOLDEN_DIR).getChildFile (juce::String ("golden_") + name + ".wav");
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
        const auto file = referenceFile (c.name);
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
