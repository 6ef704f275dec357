#include "MemoryInput.h"
#include "CommandLine.h"
#include "Commands.h"
#include "WindowSnapshot.h"
#include "DemoMix.h"
#include "RenderSession.h"
#include "TestAudio.h"
#include "LaterSettings.h"

#include "MultibandProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace
{
struct Output
{
    int status = -1;
    juce::String out, err;
};

// Runs a command as the executable does, with the window painter it gives.
Output run (const juce::StringArray& arguments, const WindowPainter& paintWindow = WindowSnapshot::paint)
{
    const auto parsed = CommandLine::parse (arguments);
    EXPECT_FALSE (parsed.failure.has_value()) << parsed.failure->message;
    std::ostringstream out, err;
    Output result;
    result.status = Commands::run (parsed.options, out, err, paintWindow);
    result.out = out.str();
    result.err = err.str();
    return result;
}
} // namespace

TEST (SavedState, SaveThenLoadReproducesTheRenderAndTheState)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav");
    testaudio::writeWav (in, testaudio::makeSignal (2, 44100.0, 0.3).samples, 44100.0);
    const auto path = [&folder] (const char* name) { return folder.file (name).getFullPathName(); };

    const auto first = run ({ "render", path ("in.wav"), path ("first.wav"), "--set", "link=Free", "--set", "thr2=-33",
                              "--set", "lvl2=3", "--set", "xo3=2500", "--save-state", path ("saved.state") });
    ASSERT_EQ (first.status, 0) << first.err;

    const auto second = run ({ "render", path ("in.wav"), path ("second.wav"), "--state", path ("saved.state"),
                               "--save-state", path ("again.state") });
    ASSERT_EQ (second.status, 0) << second.err;

    EXPECT_EQ (testaudio::bytesOf (folder.file ("second.wav")), testaudio::bytesOf (folder.file ("first.wav")));
    EXPECT_EQ (testaudio::bytesOf (folder.file ("again.state")), testaudio::bytesOf (folder.file ("saved.state")));

    // The file holds what a host would store: a fresh processor accepts it as such.
    const auto state = testaudio::bytesOf (folder.file ("saved.state"));
    MultibandProcessor processor;
    processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("thr2")->load(), -33.0f);
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("lvl2")->load(), 3.0f);
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("xo3")->load(), 2500.0f);
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("link")->load(), 0.0f);
}

TEST (SavedState, SetValuesOverrideTheLoadedState)
{
    ScratchFolder folder;
    const auto path = [&folder] (const char* name) { return folder.file (name).getFullPathName(); };
    testaudio::writeWav (folder.file ("in.wav"), testaudio::makeSignal (1, 48000.0, 0.1).samples, 48000.0);

    ASSERT_EQ (run ({ "render", path ("in.wav"), path ("a.wav"), "--set", "thr1=-10", "--save-state", path ("a.state") }).status, 0);
    ASSERT_EQ (run ({ "render", path ("in.wav"), path ("b.wav"), "--state", path ("a.state"), "--set", "thr1=-25",
                      "--save-state", path ("b.state") })
                   .status,
               0);

    const auto state = testaudio::bytesOf (folder.file ("b.state"));
    MultibandProcessor processor;
    processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("thr1")->load(), -25.0f);
}

TEST (Params, ListsEveryParameterOnceInOrder)
{
    const auto result = run ({ "params" });
    ASSERT_EQ (result.status, 0);
    juce::StringArray lines;
    lines.addLines (result.out.trimEnd());
    ASSERT_EQ (lines.size(), 2 + params::kNumParameters) << result.out;
    EXPECT_TRUE (lines[0].startsWith ("ID")) << lines[0];
    for (int i = 0; i < params::kNumParameters; ++i)
    {
        const auto columns = juce::StringArray::fromTokens (lines[i + 2], " ", {});
        EXPECT_EQ (columns[0], juce::String (params::all()[(size_t) i].id));
    }
    EXPECT_TRUE (result.out.contains ("-60 to 0")) << "threshold range";
    EXPECT_TRUE (result.out.contains ("Free | Linked")) << "link choices";
}

// The later settings' rows: ID, name, every choice (or the range), the default and the
// unit, as the table has them; columns stand two spaces or more apart.
TEST (Params, ListsTheLaterSettingsWithTheirChoices)
{
    const auto result = run ({ "params" });
    ASSERT_EQ (result.status, 0);
    juce::StringArray lines;
    lines.addLines (result.out);
    for (const auto& s : kLaterSettings)
    {
        SCOPED_TRACE (s.id);
        juce::StringArray expected { s.id, s.name };
        if (s.choices.empty())
        {
            // The one number among them is a ratio.
            expected.addArray ({ juce::String (s.minimum) + " to " + juce::String (s.maximum), juce::String (s.defaultValue), ": 1" });
        }
        else
        {
            juce::StringArray choices;
            for (const auto& c : s.choices)
                choices.add (c);
            expected.addArray ({ choices.joinIntoString (" | "), s.choices[(size_t) s.defaultValue], "choice" });
        }
        juce::StringArray row;
        for (const auto& line : lines)
            if (line.startsWith (juce::String (s.id) + " "))
                row.addTokens (line.replace ("  ", "\t").replace ("\t ", "\t"), "\t", {});
        row.removeEmptyStrings();
        row.trim();
        EXPECT_EQ (row.joinIntoString (" / "), expected.joinIntoString (" / ")) << result.out;
    }
}

TEST (Demo, WritesAFiniteAudibleStereoFile)
{
    ScratchFolder folder;
    const auto out = folder.file ("demo.wav");
    const auto result = run ({ "demo", out.getFullPathName() });
    ASSERT_EQ (result.status, 0) << result.err;
    for (const auto* band : params::kBandNames)
        EXPECT_TRUE (result.out.contains (band)) << result.out;

    const auto demo = testaudio::readWav (out);
    EXPECT_EQ (demo.sampleRate, 48000.0);
    ASSERT_EQ (demo.samples.getNumChannels(), 2);
    EXPECT_NEAR (demo.samples.getNumSamples() / demo.sampleRate, 6.0, 0.5);
    int nonFinite = 0;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < demo.samples.getNumSamples(); ++i)
            if (! std::isfinite (demo.samples.getSample (channel, i)))
                ++nonFinite;
    EXPECT_EQ (nonFinite, 0);
    EXPECT_GT (demo.samples.getRMSLevel (0, 0, demo.samples.getNumSamples()), 0.01f);
    EXPECT_GT (demo.samples.getRMSLevel (1, 0, demo.samples.getNumSamples()), 0.01f);
}

TEST (Demo, EveryBandCompressesAFewDecibels)
{
    ScratchFolder folder;
    RenderOptions options;
    options.output = folder.file ("demo.wav").getFullPathName();
    options.assignments = DemoMix::settings();
    RenderSession session;
    ASSERT_FALSE (session.configure (options, {}).has_value());

    MemoryInput mix (DemoMix::make(), "the demo mix");
    RenderStats stats;
    ASSERT_FALSE (session.run (mix, options, nullptr, stats).has_value());
    for (size_t band = 0; band < stats.maxGainReductionDb.size(); ++band)
    {
        EXPECT_GT (stats.maxGainReductionDb[band], 2.0f) << params::kBandNames[band];
        EXPECT_LT (stats.maxGainReductionDb[band], 12.0f) << params::kBandNames[band];
    }
}

TEST (Demo, IsTheSameEveryTime)
{
    const auto first = DemoMix::make();
    const auto second = DemoMix::make();
    ASSERT_EQ (first.samples.getNumSamples(), second.samples.getNumSamples());
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (first.samples.getReadPointer (channel), second.samples.getReadPointer (channel),
                                sizeof (float) * (size_t) first.samples.getNumSamples()),
                   0);
}

// A stereo test signal of the given length, written as "in.wav" in the folder.
juce::File writeInput (ScratchFolder& folder, double seconds)
{
    const auto in = folder.file ("in.wav");
    const auto signal = testaudio::makeSignal (2, 48000.0, seconds);
    testaudio::writeWav (in, signal.samples, signal.sampleRate);
    return in;
}

TEST (Snapshot, PaintsTheWindowAfterTheRender)
{
    ScratchFolder folder;
    const auto in = writeInput (folder, 2.0);
    const auto png = folder.file ("window.png");

    const auto result = run ({ "render", in.getFullPathName(), folder.file ("out.wav").getFullPathName(),
                               "--set", "thr1=-40", "--set", "lvl1=0", "--snapshot", png.getFullPathName() });
    ASSERT_EQ (result.status, 0) << result.err;

    const auto image = juce::ImageFileFormat::loadFrom (png);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 946);
    EXPECT_EQ (image.getHeight(), 782);
    // The window's background, and the band 1 gain-reduction text in orange once it compresses.
    EXPECT_EQ (image.getPixelAt (2, 700).getARGB(), 0xff10131cu);
    bool orange = false;
    for (int y = 220 + 66; y < 220 + 288 && ! orange; ++y)
        for (int x = 44; x < 200 && ! orange; ++x)
            orange = image.getPixelAt (x, y).getARGB() == 0xffff9f43u;
    EXPECT_TRUE (orange);
}

TEST (Snapshot, RefusedWhereNoWindowCanBePainted)
{
    // The renderer's library links no window; a tool built on it without the painter
    // says so before touching any file.
    ScratchFolder folder;
    const auto in = writeInput (folder, 0.1);
    const auto out = folder.file ("out.wav");

    const auto result = run ({ "render", in.getFullPathName(), out.getFullPathName(), "--snapshot",
                               folder.file ("window.png").getFullPathName() },
                             {});
    EXPECT_EQ (result.status, 2);
    EXPECT_TRUE (result.err.contains ("--snapshot")) << result.err;
    EXPECT_FALSE (out.exists());
}
