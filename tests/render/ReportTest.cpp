#include "DemoMix.h"
#include "DirectRender.h"
#include "ParameterTable.h"
#include "RenderPlot.h"
#include "TestAudio.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// What ffmpeg's own EBU R 128 meter, independent of the library the renderer uses, reads
// from a file: integrated loudness, loudness range and true peak.
struct FfmpegLoudness
{
    double integrated = 0.0, range = 0.0, truePeak = 0.0;
};

FfmpegLoudness measureWithFfmpeg (const juce::File& file)
{
    const auto command = "ffmpeg -hide_banner -nostats -i " + file.getFullPathName().quoted ('\'')
                         + " -af ebur128=peak=true -f null - 2>&1";
    juce::String text;
    if (auto* pipe = popen (command.toRawUTF8(), "r"))
    {
        char buffer[4096];
        while (fgets (buffer, sizeof (buffer), pipe) != nullptr)
            text << buffer;
        pclose (pipe);
    }
    // The summary at the end: "I: -19.6 LUFS", "LRA: 4.3 LU", "Peak: -5.1 dBFS".
    const auto summary = text.fromLastOccurrenceOf ("Summary:", false, false);
    EXPECT_TRUE (summary.isNotEmpty()) << text;
    const auto valueAfter = [&summary] (const char* label) {
        return summary.fromFirstOccurrenceOf (label, false, false).trimStart().upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
    };
    return { valueAfter ("I:"), valueAfter ("LRA:"), valueAfter ("Peak:") };
}

juce::var renderWithReport (const juce::File& in, const juce::File& out, const juce::File& json, const juce::StringArray& extra = {})
{
    auto arguments = directrender::renderArguments (in, out, 512);
    arguments.addArray ({ "--report", json.getFullPathName() });
    arguments.addArray (extra);
    std::string errors;
    EXPECT_EQ (directrender::runCommand (arguments, errors), 0) << errors;
    return juce::JSON::parse (json);
}

juce::StringArray keysOf (const juce::var& object)
{
    juce::StringArray keys;
    if (auto* dynamic = object.getDynamicObject())
        for (const auto& property : dynamic->getProperties())
            keys.add (property.name.toString());
    return keys;
}
} // namespace

TEST (Report, LoudnessAgreesWithAnIndependentMeterAndTheKeysAreExact)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav"), out = folder.file ("out.wav"), json = folder.file ("report.json");
    const auto signal = testaudio::makeSignal (2, 48000.0, 12.0);
    testaudio::writeWav (in, signal.samples, signal.sampleRate);

    const auto report = renderWithReport (in, out, json);
    EXPECT_EQ (keysOf (report), juce::StringArray ({ "input", "output", "bands", "clipped", "seconds", "sample_rate", "channels" }));
    EXPECT_DOUBLE_EQ ((double) report["seconds"], 12.0);
    EXPECT_EQ ((int) report["channels"], 2);
    EXPECT_DOUBLE_EQ ((double) report["sample_rate"], 48000.0);

    for (const auto& [side, file] : { std::pair { "input", in }, std::pair { "output", out } })
    {
        const auto measured = report[side];
        EXPECT_EQ (keysOf (measured), juce::StringArray ({ "integrated_lufs", "loudness_range_lu", "true_peak_dbtp", "sample_peak_dbfs" }));
        const auto reference = measureWithFfmpeg (file);
        EXPECT_NEAR ((double) measured["integrated_lufs"], reference.integrated, 0.15) << side;
        EXPECT_NEAR ((double) measured["loudness_range_lu"], reference.range, 0.5) << side;
        EXPECT_NEAR ((double) measured["true_peak_dbtp"], reference.truePeak, 0.3) << side;
        EXPECT_LE ((double) measured["sample_peak_dbfs"], (double) measured["true_peak_dbtp"] + 1.0e-9) << side;
    }
    // The settings compress: the output is quieter than the input in loudness.
    EXPECT_LT ((double) report["output"]["integrated_lufs"], (double) report["input"]["integrated_lufs"] - 1.0);

    const auto* bands = report["bands"].getArray();
    ASSERT_NE (bands, nullptr);
    ASSERT_EQ (bands->size(), params::kNumBands);
    for (int band = 0; band < params::kNumBands; ++band)
    {
        const auto& entry = bands->getReference (band);
        EXPECT_EQ (keysOf (entry), juce::StringArray ({ "name", "max_gain_reduction_db", "mean_gain_reduction_db" }));
        EXPECT_EQ (entry["name"].toString(), params::kBandNames[band]);
        EXPECT_GT ((double) entry["mean_gain_reduction_db"], 0.1) << band;
        EXPECT_GT ((double) entry["max_gain_reduction_db"], (double) entry["mean_gain_reduction_db"]) << band;
    }
}

TEST (Report, EachChannelsReductionWhereTheStereoModeDetectsThemApart)
{
    // The left channel 18 dB louder than the right: apart, the left is reduced more; in
    // Mid/Side the side, the two channels' difference, is nearly as loud as the mid.
    ScratchFolder folder;
    const auto in = folder.file ("in.wav"), out = folder.file ("out.wav"), json = folder.file ("report.json");
    auto signal = testaudio::makeSignal (2, 48000.0, 4.0);
    signal.samples.applyGain (1, 0, signal.samples.getNumSamples(), juce::Decibels::decibelsToGain (-18.0f));
    testaudio::writeWav (in, signal.samples, signal.sampleRate);

    const struct { const char* mode; const char* first; const char* second; bool firstReducedMore; } cases[] = {
        { "Linked", nullptr, nullptr, false },
        { "Unlinked", "left", "right", true },
        { "Mid/Side", "mid", "side", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        const auto report = renderWithReport (in, out, json, { "--set", juce::String ("stereo=") + c.mode });
        const auto* bands = report["bands"].getArray();
        ASSERT_NE (bands, nullptr);
        for (int band = 0; band < params::kNumBands; ++band)
        {
            const auto& entry = bands->getReference (band);
            const auto* channels = entry["channels"].getArray();
            if (c.first == nullptr)
            {
                EXPECT_EQ (channels, nullptr) << band;
                continue;
            }
            ASSERT_NE (channels, nullptr) << band;
            ASSERT_EQ (channels->size(), 2);
            const auto& first = channels->getReference (0);
            const auto& second = channels->getReference (1);
            EXPECT_EQ (first["name"].toString(), c.first);
            EXPECT_EQ (second["name"].toString(), c.second);
            // The band's figure is the channel reduced more, as hosts read it.
            EXPECT_DOUBLE_EQ ((double) entry["max_gain_reduction_db"],
                              std::max ((double) first["max_gain_reduction_db"], (double) second["max_gain_reduction_db"])) << band;
            EXPECT_GT ((double) first["mean_gain_reduction_db"], (double) second["mean_gain_reduction_db"]) << band;
        }
    }
}

TEST (Report, SilenceHasNoLoudnessAndTheJsonStaysValid)
{
    ScratchFolder folder;
    const auto in = folder.file ("silence.wav"), json = folder.file ("report.json");
    juce::AudioBuffer<float> silence (2, 48000 * 3);
    silence.clear();
    testaudio::writeWav (in, silence, 48000.0);

    const auto report = renderWithReport (in, folder.file ("out.wav"), json);
    const auto text = json.loadFileAsString();
    EXPECT_FALSE (text.containsIgnoreCase ("inf") || text.containsIgnoreCase ("nan")) << text;
    for (const auto* side : { "input", "output" })
        for (const auto* key : { "integrated_lufs", "loudness_range_lu", "true_peak_dbtp", "sample_peak_dbfs" })
        {
            EXPECT_TRUE (report[side].hasProperty (key)) << side << " " << key;
            EXPECT_TRUE (report[side][key].isVoid()) << side << " " << key << " = " << report[side][key].toString();
        }
}

TEST (Plot, DrawsEachWorkingBandInItsColourOverTheLevels)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav"), png = folder.file ("plot.png");
    const auto signal = testaudio::makeSignal (2, 48000.0, 2.0);
    testaudio::writeWav (in, signal.samples, signal.sampleRate);

    // Only the lowest band compresses; the High band is bypassed and never reduces.
    auto arguments = directrender::renderArguments (in, folder.file ("out.wav"), 512);
    arguments.addArray ({ "--set", "thr2=0", "--set", "thr3=0", "--set", "thr4=0", "--set", "thr5=0", "--plot", png.getFullPathName() });
    std::string errors;
    ASSERT_EQ (directrender::runCommand (arguments, errors), 0) << errors;

    const auto image = juce::ImageFileFormat::loadFrom (png);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), RenderPlot::kWidth);
    EXPECT_EQ (image.getHeight(), RenderPlot::kHeight);

    // Legend swatches are excluded by looking only inside the lower half's trace area.
    const auto countColour = [&image] (juce::Colour colour, int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 100; x < RenderPlot::kWidth - 40; ++x)
                count += image.getPixelAt (x, y) == colour ? 1 : 0;
        return count;
    };
    const int lowerTop = RenderPlot::kHeight / 2 + 20, lowerBottom = RenderPlot::kHeight - 75;
    EXPECT_GT (countColour (RenderPlot::bandColour (0), lowerTop, lowerBottom), 200) << "the Low band's reduction";
    EXPECT_EQ (countColour (RenderPlot::bandColour (3), lowerTop + 40, lowerBottom), 0) << "HiMid never reduces below 0 dB";
    EXPECT_GT (countColour (RenderPlot::outputColour(), 60, RenderPlot::kHeight / 2 - 40), 200) << "the output level";
}

TEST (Report, NoLoudnessBelowTheRatesItIsDefinedFor)
{
    // K-weighting's shelf sits at 1.5 kHz: at 1000 Hz a "loudness" would mean nothing.
    ScratchFolder folder;
    const auto in = folder.file ("low.wav"), json = folder.file ("report.json");
    testaudio::writeWav (in, testaudio::makeSignal (2, 1000.0, 5.0).samples, 1000.0);
    const auto report = renderWithReport (in, folder.file ("out.wav"), json);
    for (const auto* side : { "input", "output" })
    {
        EXPECT_TRUE (report[side]["integrated_lufs"].isVoid()) << side;
        EXPECT_TRUE (report[side]["loudness_range_lu"].isVoid()) << side;
    }
}

TEST (Plot, AFileOfOneSampleIsDrawnAcrossTheWidth)
{
    ScratchFolder folder;
    const auto in = folder.file ("one.wav"), png = folder.file ("plot.png");
    juce::AudioBuffer<float> one (2, 1);
    one.setSample (0, 0, 0.5f);
    one.setSample (1, 0, -0.5f);
    testaudio::writeWav (in, one, 44100.0);
    auto arguments = directrender::renderArguments (in, folder.file ("out.wav"), 512);
    arguments.addArray ({ "--plot", png.getFullPathName() });
    std::string errors;
    ASSERT_EQ (directrender::runCommand (arguments, errors), 0) << errors;
    const auto image = juce::ImageFileFormat::loadFrom (png);
    ASSERT_TRUE (image.isValid());
    // The output's level is a line from the left edge of the panel to the right (drawn
    // smoothed, so near its colour rather than on it).
    const auto nearOutput = [] (juce::Colour c) {
        const auto o = RenderPlot::outputColour();
        return std::abs (c.getRed() - o.getRed()) + std::abs (c.getGreen() - o.getGreen()) + std::abs (c.getBlue() - o.getBlue()) < 150;
    };
    int columns = 0;
    for (int x = 100; x < RenderPlot::kWidth - 40; ++x)
    {
        bool found = false;
        for (int y = 60; y < RenderPlot::kHeight / 2 - 40 && ! found; ++y)
            found = nearOutput (image.getPixelAt (x, y));
        columns += found ? 1 : 0;
    }
    EXPECT_GT (columns, (RenderPlot::kWidth - 140) * 9 / 10);
}

TEST (Report, APeakThatRisesPastFullScaleIsWarnedOf)
{
    // A square wave near full scale: the crossovers' phase shift overshoots its edges.
    ScratchFolder folder;
    const auto square = folder.file ("square.wav"), demo = folder.file ("demo.wav");
    juce::AudioBuffer<float> wave (2, 48000 * 2);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < wave.getNumSamples(); ++i)
            wave.setSample (c, i, (i / 218) % 2 == 0 ? 0.89f : -0.89f);
    testaudio::writeWav (square, wave, 48000.0);
    const auto mix = DemoMix::make();
    testaudio::writeWav (demo, mix.samples, mix.sampleRate);
    // The demo mix raised 8 dB, past full scale, whose peaks the render lowers: the output
    // is past 0 dBTP all the same.
    const auto hot = folder.file ("hot.wav");
    auto loud = mix.samples;
    loud.applyGain (juce::Decibels::decibelsToGain (8.0f));
    testaudio::writeWav (hot, loud, mix.sampleRate);
    for (const auto& [input, warned] : { std::pair { square, true }, std::pair { hot, true }, std::pair { demo, false } })
    {
        std::string errors, output;
        ASSERT_EQ (directrender::runCommand ({ "render", input.getFullPathName(), folder.file ("out.wav").getFullPathName() }, errors, &output), 0)
            << errors;
        EXPECT_EQ (juce::String (output).contains ("warning   the output's true peak is"), warned) << output;
    }
}

// Float input above full scale, written as integers, clips: how many samples and by how
// much is said in the summary and the report, counted here from the same render in float.
TEST (Report, IntegerOutputSaysWhatItClipped)
{
    ScratchFolder folder;
    const auto in = folder.file ("hot.wav"), json = folder.file ("r.json");
    auto hot = testaudio::makeSignal (2, 48000.0, 1.0);
    hot.samples.applyGain (8.0f);
    testaudio::writeWav (in, hot.samples, hot.sampleRate);
    const auto floatOut = folder.file ("float.wav");
    renderWithReport (in, floatOut, json);
    const auto rendered = testaudio::readWav (floatOut);

    struct Case
    {
        const char* name;
        juce::StringArray extra;
        int bits; // 0: float, which does not clip
    };
    const Case cases[] = {
        { "16 bits", { "--bits", "16", "--no-dither" }, 16 },
        { "24 bits", { "--bits", "24" }, 24 },
        { "24-bit FLAC", { "--format", "flac" }, 24 },
        { "float", {}, 0 },
    };
    for (const auto& c : cases)
    {
        long long expected = 0;
        float largest = 0.0f;
        const double steps = c.bits > 0 ? std::ldexp (1.0, c.bits - 1) : 0.0;
        for (int channel = 0; c.bits > 0 && channel < 2; ++channel)
            for (int i = 0; i < rendered.samples.getNumSamples(); ++i)
            {
                const auto x = rendered.samples.getSample (channel, i);
                const auto step = std::nearbyint ((double) x * steps);
                expected += step > steps - 1.0 || step < -steps;
                largest = std::max (largest, std::abs (x));
            }
        if (c.bits > 0)
        {
            ASSERT_GT (expected, 100) << c.name << ": the render must clip";
        }
        const auto out = folder.file ("out-" + juce::String (c.bits) + (c.extra.contains ("flac") ? ".flac" : ".wav"));
        auto arguments = directrender::renderArguments (in, out, 512);
        arguments.addArray (c.extra);
        arguments.addArray ({ "--report", json.getFullPathName() });
        std::string errors, output;
        ASSERT_EQ (directrender::runCommand (arguments, errors, &output), 0) << c.name << ": " << errors;
        const auto report = juce::JSON::parse (json)["clipped"];
        EXPECT_EQ ((juce::int64) report["samples"], (juce::int64) expected) << c.name;
        const auto said = juce::String (output);
        if (c.bits == 0)
        {
            EXPECT_TRUE (report["largest_over_full_scale_db"].isVoid()) << c.name;
            EXPECT_FALSE (said.contains ("clipped")) << c.name << ": " << said;
            continue;
        }
        const auto overDb = juce::Decibels::gainToDecibels (largest);
        EXPECT_NEAR ((double) report["largest_over_full_scale_db"], overDb, 0.01) << c.name;
        EXPECT_TRUE (said.contains ("clipped   " + juce::String (expected) + " samples at the " + juce::String (c.bits)
                                    + "-bit output's full scale, the largest by " + juce::String (overDb, 1) + " dB"))
            << c.name << ": " << said;
    }
}
