#include "MemoryInput.h"
#include "CommandLine.h"
#include "Commands.h"
#include "DemoMix.h"
#include "FactoryPresets.h"
#include "PresetLibrary.h"
#include "RenderSession.h"
#include "SoundFileInput.h"
#include "TestAudio.h"
#include "WindowSnapshot.h"

#include "MultibandProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>

namespace
{
// User presets in a scratch folder while it lives.
class ScratchConfig
{
public:
    ScratchConfig()
    {
        if (const char* old = std::getenv ("XDG_CONFIG_HOME"))
            previous = old;
        setenv ("XDG_CONFIG_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
    }
    ~ScratchConfig()
    {
        if (previous)
            setenv ("XDG_CONFIG_HOME", previous->c_str(), 1);
        else
            unsetenv ("XDG_CONFIG_HOME");
    }

    ScratchFolder folder;

private:
    std::optional<std::string> previous;
};

struct Output
{
    int status = -1;
    juce::String out, err;
};

Output run (const juce::StringArray& arguments)
{
    const auto parsed = CommandLine::parse (arguments);
    if (parsed.failure)
        return { (int) parsed.failure->code, {}, parsed.failure->message };
    std::ostringstream out, err;
    Output result;
    result.status = Commands::run (parsed.options, out, err, WindowSnapshot::paint);
    result.out = out.str();
    result.err = err.str();
    return result;
}

float savedValue (const juce::File& state, const char* id)
{
    MultibandProcessor p;
    const auto bytes = testaudio::bytesOf (state);
    p.setStateInformation (bytes.getData(), (int) bytes.getSize());
    return p.apvts.getRawParameterValue (id)->load();
}

TEST (PresetOptions, ListsFactoryAndUserPresets)
{
    ScratchConfig config;
    MultibandProcessor p;
    ASSERT_TRUE (PresetLibrary().save ("Room Mics", ParameterSnapshot::capture (p.apvts)).wasOk());
    const auto listed = run ({ "presets" });
    ASSERT_EQ (listed.status, 0);
    for (const auto& preset : factoryPresets())
        EXPECT_TRUE (listed.out.contains (juce::String (preset.name) + " ")) << preset.name;
    EXPECT_TRUE (listed.out.contains ("\n  Room Mics\n")) << listed.out;
}

TEST (PresetOptions, RenderStartsFromThePresetThenTheSetValues)
{
    ScratchConfig config;
    const auto in = config.folder.file ("in.wav");
    testaudio::writeWav (in, testaudio::makeSignal (2, 48000.0, 0.2).samples, 48000.0);
    const auto state = config.folder.file ("out.state");

    const auto result = run ({ "render", in.getFullPathName(), config.folder.file ("out.wav").getFullPathName(), "--preset",
                               "Low-End Tightener", "--set", "ratio=6", "--save-state", state.getFullPathName() });
    ASSERT_EQ (result.status, 0) << result.err;
    EXPECT_FLOAT_EQ (savedValue (state, "xo1"), 120.0f); // from the preset
    EXPECT_FLOAT_EQ (savedValue (state, "dry"), -40.0f);
    EXPECT_FLOAT_EQ (savedValue (state, "ratio"), 6.0f); // --set on top

    MultibandProcessor p;
    ASSERT_TRUE (PresetLibrary().save ("Mine", findFactoryPreset ("Vocal Harshness")->snapshot()).wasOk());
    const auto user = run ({ "render", in.getFullPathName(), config.folder.file ("out.wav").getFullPathName(), "--preset",
                             "Mine", "--save-state", state.getFullPathName() });
    ASSERT_EQ (user.status, 0) << user.err;
    EXPECT_FLOAT_EQ (savedValue (state, "xo3"), 2000.0f);
}

TEST (PresetOptions, UnknownOrDamagedPresetsStopBeforeRendering)
{
    ScratchConfig config;
    const auto in = config.folder.file ("in.wav");
    testaudio::writeWav (in, testaudio::makeSignal (1, 48000.0, 0.1).samples, 48000.0);
    const auto out = config.folder.file ("out.wav");

    const auto unknown = run ({ "render", in.getFullPathName(), out.getFullPathName(), "--preset", "Nope" });
    EXPECT_EQ (unknown.status, 2);
    for (const auto& preset : factoryPresets())
        EXPECT_TRUE (unknown.err.contains (preset.name)) << unknown.err;

    PresetLibrary().fileFor ("Broken").create();
    PresetLibrary().fileFor ("Broken").replaceWithText ("garbage");
    const auto damaged = run ({ "render", in.getFullPathName(), out.getFullPathName(), "--preset", "Broken" });
    EXPECT_EQ (damaged.status, 1);
    EXPECT_TRUE (damaged.err.contains ("damaged")) << damaged.err;
    EXPECT_FALSE (out.exists());
}

TEST (PresetOptions, SnapshotScalePaintsTheWholeWindowAtThatSize)
{
    ScratchConfig config;
    const auto in = config.folder.file ("in.wav");
    testaudio::writeWav (in, testaudio::makeSignal (2, 48000.0, 0.3).samples, 48000.0);
    const struct { const char* percent; int width, height; } sizes[] = { { "75", 710, 606 }, { "150", 1419, 1212 }, { "200", 1892, 1616 } };
    for (const auto& size : sizes)
    {
        const auto png = config.folder.file (juce::String ("window-") + size.percent + ".png");
        const auto result = run ({ "render", in.getFullPathName(), config.folder.file ("out.wav").getFullPathName(),
                                   "--snapshot", png.getFullPathName(), "--snapshot-scale", size.percent });
        ASSERT_EQ (result.status, 0) << result.err;
        const auto image = juce::ImageFileFormat::loadFrom (png);
        EXPECT_EQ (image.getWidth(), size.width) << size.percent;
        EXPECT_EQ (image.getHeight(), size.height) << size.percent;
    }

    const char* refused[][2] = { { "74", "75 to 200" }, { "201", "75 to 200" }, { "1.5", "75 to 200" } };
    for (const auto& r : refused)
    {
        const auto result = run ({ "render", "in.wav", "out.wav", "--snapshot", "w.png", "--snapshot-scale", r[0] });
        EXPECT_EQ (result.status, 2) << r[0];
        EXPECT_TRUE (result.err.contains (r[1])) << result.err;
    }
    EXPECT_EQ (run ({ "render", "in.wav", "out.wav", "--snapshot-scale", "100" }).status, 2);
}

// The factory presets on the built-in demo mix: each does the job its line says, with
// gain reduction in a sensible range. Largest reduction per band, in dB.
TEST (FactoryPresets, GainReductionOnTheDemoMixFitsTheirPurpose)
{
    ScratchConfig config;
    const struct { const char* name; float lowest[params::kNumBands], highest[params::kNumBands]; } cases[] = {
        { "Init", { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 } },
        { "Mix Bus Glue", { 1, 0.5f, 0, 0, 0.5f }, { 4, 3, 2, 2, 3 } },
        { "Drum Bus Punch", { 5, 3, 0.5f, 0.5f, 2 }, { 12, 9, 4, 4, 7 } },
        { "Vocal Harshness", { 0, 0, 0, 0, 0 }, { 0, 0, 0, 1, 0 } }, // no harsh band in the demo
        { "Five-Band Master", { 0.5f, 0.3f, 0, 0, 0.3f }, { 3, 2.5f, 2, 2, 2.5f } },
        { "Low-End Tightener", { 4, 0, 0, 0, 0 }, { 9, 0, 0, 0, 0 } },
        { "Mid-Side Master", { 0.5f, 0.2f, 0, 0, 0 }, { 2.5f, 1.5f, 1, 1, 1 } }, // a demo with little side in its top
        { "Bus Ratio per Band", { 2.5f, 0.6f, 0, 0, 0.6f }, { 5.5f, 2.5f, 1, 1, 2.5f } },
    };
    for (const auto& c : cases)
    {
        RenderOptions options;
        options.output = config.folder.file ("demo.wav").getFullPathName();
        options.preset = c.name;
        options.loudness = false; // only the reduction counts here
        RenderSession session;
        ASSERT_FALSE (session.configure (options, {}).has_value()) << c.name;
        MemoryInput demo (DemoMix::make(), "the demo mix");
        RenderStats stats;
        ASSERT_FALSE (session.run (demo, options, {}, stats).has_value());
        for (int b = 0; b < params::kNumBands; ++b)
        {
            EXPECT_GE (stats.maxGainReductionDb[(size_t) b], c.lowest[b]) << c.name << " band " << b + 1;
            EXPECT_LE (stats.maxGainReductionDb[(size_t) b], c.highest[b]) << c.name << " band " << b + 1;
        }
        EXPECT_LT (stats.peakOut, 1.0f) << c.name;
    }
}

// The presets of the stereo modes and the bands' own ratios on mastered music (Debian's
// asc-music): the mid-side master compresses its lows in the mid alone and its highs in
// the side alone; the bus preset's firm low ratio reduces its low band more than its
// light top's ratio would. Largest reduction per band and channel, in dB.
TEST (FactoryPresets, TheStereoAndRatioPresetsActOnMusicAsTheirLinesSay)
{
    const juce::File music ("/usr/share/games/asc/music/machine_wars.mp3");
    if (! music.existsAsFile())
        GTEST_SKIP() << music.getFullPathName() << " is missing: scripts/install-deps.sh installs asc-music";
    ScratchConfig config;
    const auto render = [&] (const juce::String& preset, const juce::StringArray& assignments = {}) {
        RenderOptions options;
        options.output = config.folder.file ("music.wav").getFullPathName();
        options.preset = preset;
        options.assignments = assignments;
        options.loudness = false;
        RenderStats stats;
        RenderSession session;
        EXPECT_FALSE (session.configure (options, music).has_value()) << preset;
        std::unique_ptr<AudioInput> input;
        EXPECT_FALSE (SoundFileInput::open (music, input).has_value());
        if (input != nullptr)
            if (const auto failure = session.run (*input, options, {}, stats))
                ADD_FAILURE() << preset << ": " << failure->message;
        return stats;
    };

    const auto midSide = render ("Mid-Side Master");
    ASSERT_EQ (midSide.channelNames[0], "mid");
    for (int band : { 0, 1 })
    {
        EXPECT_GT (midSide.channelMaxGainReductionDb[0][(size_t) band], 1.0f) << band;
        EXPECT_EQ (midSide.channelMaxGainReductionDb[1][(size_t) band], 0.0f) << band;
    }
    for (int band : { 3, 4 })
    {
        EXPECT_EQ (midSide.channelMaxGainReductionDb[0][(size_t) band], 0.0f) << band;
        EXPECT_GT (midSide.channelMaxGainReductionDb[1][(size_t) band], 0.5f) << band;
    }

    const auto perBand = render ("Bus Ratio per Band");
    const auto shared = render ("Bus Ratio per Band", { "ratiolink=Shared", "ratio=1.5" });
    EXPECT_GT (perBand.maxGainReductionDb[0], shared.maxGainReductionDb[0] + 2.0f);
    EXPECT_NEAR (perBand.maxGainReductionDb[4], shared.maxGainReductionDb[4], 0.05f);
}
} // namespace
