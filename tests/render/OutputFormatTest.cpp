#include "DirectRender.h"
#include "TestAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
constexpr float kStep16 = 1.0f / 32768.0f;

struct Rendered
{
    AudioData audio;
    int bits = 0;
};

Rendered renderTo (const juce::File& in, const juce::File& out, const juce::StringArray& extra)
{
    auto arguments = directrender::renderArguments (in, out, 256);
    arguments.addArray (extra);
    std::string errors;
    EXPECT_EQ (directrender::runCommand (arguments, errors), 0) << errors;
    Rendered rendered;
    rendered.audio = testaudio::readAudio (out, &rendered.bits);
    return rendered;
}

float worstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return worst;
}
} // namespace

TEST (OutputFormat, FlacIsChosenByNameOrOptionAndHoldsWhatWavHolds)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav");
    const auto input = testaudio::makeSignal (2, 48000.0, 0.3);
    testaudio::writeWav (in, input.samples, input.sampleRate);
    const auto expected = directrender::render (input, 256);

    // Without --bits FLAC takes its widest, 24 bits.
    const auto byName = renderTo (in, folder.file ("out.flac"), {});
    EXPECT_EQ (byName.bits, 24);
    EXPECT_EQ (std::memcmp (testaudio::bytesOf (folder.file ("out.flac")).getData(), "fLaC", 4), 0);
    EXPECT_LE (worstDifference (byName.audio.samples, expected.audio), 1.0f / (float) (1 << 23));

    // Lossless: 16-bit FLAC decodes to exactly the samples of the same 16-bit WAV.
    const auto flac16 = renderTo (in, folder.file ("sixteen"), { "--format", "flac", "--bits", "16", "--no-dither" });
    const auto wav16 = renderTo (in, folder.file ("sixteen.wav"), { "--bits", "16", "--no-dither" });
    EXPECT_EQ (flac16.bits, 16);
    EXPECT_EQ (std::memcmp (testaudio::bytesOf (folder.file ("sixteen")).getData(), "fLaC", 4), 0);
    EXPECT_EQ (worstDifference (flac16.audio.samples, wav16.audio.samples), 0.0f);
}

TEST (OutputFormat, SixteenBitOutputIsTpdfDitheredUnlessAskedNot)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav");
    const auto input = testaudio::makeSignal (2, 48000.0, 0.5);
    testaudio::writeWav (in, input.samples, input.sampleRate);
    const auto expected = directrender::render (input, 256);

    for (const auto* container : { "out.wav", "out.flac" })
    {
        const auto dithered = renderTo (in, folder.file (container), { "--bits", "16" });
        ASSERT_EQ (dithered.bits, 16);
        // Triangular noise of one step either way around plain rounding: no bias, an error
        // of half a step RMS (a quarter of a step squared), never more than 1.5 steps.
        // Truncation would show a bias of half a step, rounding alone 0.29 steps RMS.
        double sum = 0.0, squares = 0.0, worst = 0.0;
        int offGrid = 0;
        const auto& rendered = dithered.audio.samples;
        const auto count = (double) rendered.getNumSamples() * rendered.getNumChannels();
        for (int channel = 0; channel < rendered.getNumChannels(); ++channel)
            for (int i = 0; i < rendered.getNumSamples(); ++i)
            {
                // A 16-bit file holds nothing beyond full scale.
                const double wanted = juce::jlimit (-1.0, 1.0 - kStep16, (double) expected.audio.getSample (channel, i));
                const double steps = ((double) rendered.getSample (channel, i) - wanted) / kStep16;
                sum += steps;
                squares += steps * steps;
                worst = std::max (worst, std::abs (steps));
                const double level = rendered.getSample (channel, i) / kStep16;
                offGrid += level != std::round (level) ? 1 : 0;
            }
        EXPECT_EQ (offGrid, 0) << container;
        EXPECT_NEAR (sum / count, 0.0, 0.03) << container;
        EXPECT_NEAR (std::sqrt (squares / count), 0.5, 0.05) << container;
        EXPECT_LE (worst, 1.5 + 1.0e-3) << container;
    }

    // The noise is the same every time, so a render can be checked against an earlier one.
    renderTo (in, folder.file ("again.wav"), { "--bits", "16" });
    EXPECT_EQ (testaudio::bytesOf (folder.file ("again.wav")), testaudio::bytesOf (folder.file ("out.wav")));
}
