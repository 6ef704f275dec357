#include "DirectRender.h"
#include "MeterLog.h"
#include "TestAudio.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace
{
using directrender::renderArguments;
using directrender::runCommand;

directrender::Result renderDirectly (const AudioData& input, int blockSize) { return directrender::render (input, blockSize); }

struct RenderCase
{
    int channels;
    int blockSize;
    double sampleRate;
};

class RenderMatchesProcessor : public ::testing::TestWithParam<RenderCase>
{
};
} // namespace

TEST_P (RenderMatchesProcessor, OutputAndMetersEqualTheProcessorDrivenDirectly)
{
    const auto param = GetParam();
    ScratchFolder folder;
    const auto in = folder.file ("in.wav"), out = folder.file ("out.wav"), csv = folder.file ("meters.csv");
    const auto input = testaudio::makeSignal (param.channels, param.sampleRate, 0.6);
    testaudio::writeWav (in, input.samples, input.sampleRate);

    auto arguments = renderArguments (in, out, param.blockSize);
    arguments.addArray ({ "--meters", csv.getFullPathName() });
    std::string errors;
    ASSERT_EQ (runCommand (arguments, errors), 0) << errors;

    const auto expected = renderDirectly (input, param.blockSize);
    ASSERT_GT (expected.largestReductionDb, 3.0f) << "the settings must make the bands work";

    const auto rendered = testaudio::readWav (out);
    ASSERT_EQ (rendered.sampleRate, param.sampleRate);
    ASSERT_EQ (rendered.samples.getNumChannels(), param.channels);
    ASSERT_EQ (rendered.samples.getNumSamples(), input.samples.getNumSamples());
    int mismatches = 0;
    for (int channel = 0; channel < param.channels; ++channel)
        for (int i = 0; i < input.samples.getNumSamples(); ++i)
            if (rendered.samples.getSample (channel, i) != expected.audio.getSample (channel, i))
                ++mismatches;
    EXPECT_EQ (mismatches, 0);

    juce::StringArray lines;
    lines.addLines (csv.loadFileAsString().trimEnd());
    ASSERT_EQ (lines[0], "block,out0,out1,gr1,gr2,gr3,gr4,gr5,lvl1,lvl2,lvl3,lvl4,lvl5,xo1,xo2,xo3,xo4");
    const auto blocks = (input.samples.getNumSamples() + param.blockSize - 1) / param.blockSize;
    ASSERT_EQ (lines.size() - 1, blocks);
    ASSERT_EQ ((int) expected.meters.size(), blocks);
    for (const int block : { 0, blocks / 2, blocks - 1 })
    {
        const auto fields = juce::StringArray::fromTokens (lines[block + 1], ",", {});
        ASSERT_EQ (fields.size(), MeterLog::kColumns + 1);
        EXPECT_EQ (fields[0].getIntValue(), block);
        for (int column = 0; column < MeterLog::kColumns; ++column)
            EXPECT_FLOAT_EQ (fields[column + 1].getFloatValue(), expected.meters[(size_t) block][(size_t) column])
                << "block " << block << ", column " << column + 1;
    }
}

INSTANTIATE_TEST_SUITE_P (BlockSizesAndLayouts, RenderMatchesProcessor,
                          ::testing::Values (RenderCase { 2, 512, 44100.0 }, RenderCase { 1, 97, 48000.0 },
                                             RenderCase { 2, 1, 22050.0 }));

TEST (RenderPcm, UnditheredSixteenAndTwentyFourBitOutputIsTheFloatRenderRoundedToTheNearestStep)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav");
    const auto input = testaudio::makeSignal (2, 48000.0, 0.3);
    testaudio::writeWav (in, input.samples, input.sampleRate);
    const auto expected = renderDirectly (input, 256);

    for (const int bits : { 16, 24 })
    {
        const auto out = folder.file ("out" + juce::String (bits) + ".wav");
        auto arguments = renderArguments (in, out, 256);
        arguments.addArray ({ "--bits", juce::String (bits), "--no-dither" });
        std::string errors;
        ASSERT_EQ (runCommand (arguments, errors), 0) << errors;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (out), true));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ ((int) reader->bitsPerSample, bits);
        EXPECT_FALSE (reader->usesFloatingPointData);

        const auto rendered = testaudio::readWav (out);
        // Rounding: at most half a step off and no bias; truncation would show a bias of
        // half a step and errors up to a whole one.
        const double step = 1.0 / (double) (1 << (bits - 1));
        double worst = 0.0, sum = 0.0;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.samples.getNumSamples(); ++i)
            {
                const double error = ((double) rendered.samples.getSample (channel, i) - (double) expected.audio.getSample (channel, i)) / step;
                worst = std::max (worst, std::abs (error));
                sum += error;
            }
        EXPECT_LE (worst, 0.5 + 1.0e-3) << bits << " bits";
        EXPECT_NEAR (sum / (2.0 * input.samples.getNumSamples()), 0.0, 0.02) << bits << " bits";
    }
}

namespace
{
struct FormatCase
{
    const char* fileName;
    int bits;
};

class InputFormat : public ::testing::TestWithParam<FormatCase>
{
};

std::unique_ptr<juce::AudioFormat> formatFor (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto* format = formats.findFormatForFileExtension (file.getFileExtension());
    if (format == nullptr)
        return nullptr;
    if (dynamic_cast<juce::AiffAudioFormat*> (format) != nullptr)
        return std::make_unique<juce::AiffAudioFormat>();
    if (dynamic_cast<juce::FlacAudioFormat*> (format) != nullptr)
        return std::make_unique<juce::FlacAudioFormat>();
    return std::make_unique<juce::WavAudioFormat>();
}
} // namespace

TEST_P (InputFormat, IsDecodedAndRenderedAtItsOwnRate)
{
    ScratchFolder folder;
    const auto in = folder.file (GetParam().fileName), out = folder.file ("out.wav");
    const auto signal = testaudio::makeSignal (2, 96000.0, 0.2);
    const auto format = formatFor (in);
    ASSERT_NE (format, nullptr);
    {
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format->createWriterFor (new juce::FileOutputStream (in), signal.sampleRate, 2, GetParam().bits, {}, 0));
        ASSERT_NE (writer, nullptr);
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (signal.samples, 0, signal.samples.getNumSamples()));
    }

    // What the format's own reader gives back is what the processor must have heard.
    AudioData decoded;
    {
        std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (new juce::FileInputStream (in), true));
        ASSERT_NE (reader, nullptr);
        decoded.sampleRate = reader->sampleRate;
        decoded.samples.setSize (2, (int) reader->lengthInSamples);
        reader->read (&decoded.samples, 0, decoded.samples.getNumSamples(), 0, true, true);
    }

    std::string errors;
    ASSERT_EQ (runCommand (renderArguments (in, out, 512), errors), 0) << errors;
    const auto expected = renderDirectly (decoded, 512);
    const auto rendered = testaudio::readWav (out);
    EXPECT_EQ (rendered.sampleRate, 96000.0);
    ASSERT_EQ (rendered.samples.getNumSamples(), signal.samples.getNumSamples());
    float worst = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < rendered.samples.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (rendered.samples.getSample (channel, i) - expected.audio.getSample (channel, i)));
    EXPECT_EQ (worst, 0.0f);
}

INSTANTIATE_TEST_SUITE_P (WavAiffFlac, InputFormat,
                          ::testing::Values (FormatCase { "in.wav", 24 }, FormatCase { "in.aiff", 16 },
                                             FormatCase { "in.flac", 24 }, FormatCase { "in.aif", 24 }));
