// The built CLAP in our own host: what it says of itself, its parameters and their texts,
// renders against the golden renders and the renderer, events at their samples, state.
#include "ClapHost.h"
#include "GoldenCases.h"
#include "LaterSettings.h"
#include "MovedSettings.h"
#include "PinnedParameters.h"
#include "StereoAudio.h"

#include <clap/ext/audio-ports.h>
#include <clap/ext/latency.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

namespace
{
constexpr double kRate = 48000.0;
constexpr std::uint32_t kBlock = 256;

using Stereo = stereo::Audio;

Stereo render (ClapHost::Instance& instance, Stereo signal, std::uint32_t block = kBlock)
{
    for (size_t i = 0; i < signal.size(); i += block)
        instance.process (signal.left.data() + i, signal.right.data() + i, (std::uint32_t) std::min<size_t> (block, signal.size() - i));
    return signal;
}

// Settings given before activation, as a host restoring a project does.
void settle (ClapHost::Instance& instance, const std::map<std::string, double>& settings, double rate = kRate,
             std::uint32_t block = kBlock)
{
    for (const auto& [id, value] : settings)
        instance.set (id, value);
    instance.flush();
    ASSERT_TRUE (instance.activate (rate, block));
}

std::string arguments (const std::map<std::string, double>& settings)
{
    std::string text;
    for (const auto& [id, value] : settings)
        text += " --set " + id + "=" + std::to_string (value);
    return text;
}

const auto& kSettings = kMovedSettings;

TEST (ClapPlugin, DescribesItselfAsAStereoCompressorEffect)
{
    ASSERT_TRUE (builtPlugin().loaded()) << BRAIDWELL_CLAP_BINARY;
    EXPECT_EQ (builtPlugin().pluginFactory()->get_plugin_count (builtPlugin().pluginFactory()), 1u);
    const auto* d = builtPlugin().descriptor();
    ASSERT_NE (d, nullptr);
    EXPECT_STREQ (d->id, BRAIDWELL_CLAP_ID);
    EXPECT_STREQ (d->name, "QF Braidwell");
    EXPECT_STREQ (d->vendor, "Quillfen Audio");
    EXPECT_STREQ (d->version, BRAIDWELL_VERSION);
    std::set<std::string> features;
    for (auto** f = d->features; *f != nullptr; ++f)
        features.insert (*f);
    EXPECT_EQ (features, (std::set<std::string> { "audio-effect", "compressor", "stereo" }));

    ClapHost::Instance instance (builtPlugin());
    ASSERT_TRUE (instance.created());
    const auto* ports = instance.extension<clap_plugin_audio_ports> (CLAP_EXT_AUDIO_PORTS);
    ASSERT_NE (ports, nullptr);
    for (const bool input : { true, false })
    {
        ASSERT_EQ (ports->count (instance.clap(), input), 1u);
        clap_audio_port_info info {};
        ASSERT_TRUE (ports->get (instance.clap(), 0, input, &info));
        EXPECT_EQ (info.channel_count, 2u);
        EXPECT_STREQ (info.port_type, CLAP_PORT_STEREO);
        EXPECT_TRUE (info.flags & CLAP_AUDIO_PORT_IS_MAIN);
        EXPECT_EQ (info.in_place_pair, 0u) << "in-place processing is allowed";
        EXPECT_FALSE (ports->get (instance.clap(), 1, input, &info));
    }
    EXPECT_EQ (instance.extension<clap_plugin_latency> (CLAP_EXT_LATENCY)->get (instance.clap()), 0u);

    // Another id, or a host from before CLAP 1.0, gets nothing.
    clap_host early { { 0, 19, 0 }, nullptr, "early", "", "", "", nullptr, nullptr, nullptr, nullptr };
    EXPECT_EQ (builtPlugin().pluginFactory()->create_plugin (builtPlugin().pluginFactory(), &early, d->id), nullptr);
    clap_host current { CLAP_VERSION_INIT, nullptr, "current", "", "", "", nullptr, nullptr, nullptr, nullptr };
    EXPECT_EQ (builtPlugin().pluginFactory()->create_plugin (builtPlugin().pluginFactory(), &current, "com.example.other"), nullptr);
}

TEST (ClapPlugin, ParametersHaveStableIdsFlagsModulesAndRanges)
{
    ClapHost::Instance instance (builtPlugin());
    const auto* params = instance.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    ASSERT_EQ (params->count (instance.clap()), std::size (kPinnedParameters));
    // Sessions store these numbers: they must never change.
    for (const auto& pinned : kPinnedParameters)
        EXPECT_EQ (ClapHost::idOf (pinned.id), pinned.clapId) << pinned.id;

    std::set<clap_id> seen;
    // Switches and choices of more values alike.
    const std::set<std::string> switches { "bypass", "byp1",   "byp2",   "byp3",   "byp4",   "byp5",   "solo1",    "solo2",
                                           "solo3",  "solo4",  "solo5",  "link",   "auto",   "stereo", "focus1",   "focus2",
                                           "focus3", "focus4", "focus5", "ratiolink" };
    for (uint32_t i = 0; i < params->count (instance.clap()); ++i)
    {
        clap_param_info info {};
        ASSERT_TRUE (params->get_info (instance.clap(), i, &info));
        const auto pinned = std::find_if (std::begin (kPinnedParameters), std::end (kPinnedParameters),
                                          [&info] (const PinnedParameter& p) { return p.clapId == info.id; });
        ASSERT_NE (pinned, std::end (kPinnedParameters)) << "parameter " << i << " has an id no parameter had: " << info.id;
        const std::string id = pinned->id;
        SCOPED_TRACE (id);
        EXPECT_NE (info.id, CLAP_INVALID_ID);
        EXPECT_TRUE (seen.insert (info.id).second) << "ids are unique";
        EXPECT_TRUE (info.flags & CLAP_PARAM_IS_AUTOMATABLE);
        EXPECT_EQ ((bool) (info.flags & CLAP_PARAM_IS_STEPPED), switches.count (id) == 1);
        EXPECT_EQ ((bool) (info.flags & CLAP_PARAM_IS_BYPASS), id == "bypass");
        EXPECT_LE (info.min_value, info.default_value);
        EXPECT_LE (info.default_value, info.max_value);
        double value = 0;
        ASSERT_TRUE (params->get_value (instance.clap(), info.id, &value));
        EXPECT_EQ (value, info.default_value) << "a new instance holds the defaults";
        const char band = id.back();
        const std::string expectedModule = id.rfind ("xo", 0) == 0                     ? "Crossovers"
                                         : band >= '1' && band <= '5'                    ? std::vector<std::string> { "Low", "LoMid", "Mid", "HiMid", "High" }[(size_t) (band - '1')]
                                                                                        : "";
        EXPECT_EQ (std::string (info.module), expectedModule);
    }
    EXPECT_FALSE (params->get_info (instance.clap(), params->count (instance.clap()), nullptr));

    clap_param_info thr1 {}, xo1 {};
    params->get_info (instance.clap(), 1, &thr1);
    params->get_info (instance.clap(), 31, &xo1);
    EXPECT_STREQ (thr1.name, "Low Thr");
    EXPECT_EQ (thr1.min_value, -60.0);
    EXPECT_EQ (thr1.max_value, 0.0);
    EXPECT_EQ (xo1.min_value, 40.0);
    EXPECT_EQ (xo1.max_value, 300.0);
    EXPECT_EQ (xo1.default_value, 160.0);
}

TEST (ClapPlugin, ValuesAndTextsAsTheWindowShowsThem)
{
    ClapHost::Instance instance (builtPlugin());
    const auto* params = instance.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    const struct
    {
        const char* id;
        double value;
        const char* text;
    } shown[] = {
        { "thr1", -24.0, "-24.0 dB" }, { "att2", 12.5, "12.5 ms" }, { "xo2", 800.0, "800 Hz" },    { "lvl1", -40.0, "OFF" },
        { "lvl2", 3.0, "3.0" },        { "ratio", 4.0, "4.0" },     { "link", 1.0, "Linked" },     { "bypass", 1.0, "Bypass" },
        { "solo3", 0.0, "Off" },       { "out", 99.0, "12.0 dB" },
    };
    for (const auto& s : shown)
    {
        char text[64] = "";
        ASSERT_TRUE (params->value_to_text (instance.clap(), ClapHost::idOf (s.id), s.value, text, sizeof text)) << s.id;
        EXPECT_STREQ (text, s.text) << s.id;
    }
    char tiny[4];
    ASSERT_TRUE (params->value_to_text (instance.clap(), ClapHost::idOf ("thr1"), -24.0, tiny, sizeof tiny));
    EXPECT_STREQ (tiny, "-24") << "cut to the host's buffer, terminated";
    EXPECT_FALSE (params->value_to_text (instance.clap(), 12345u, 0.0, tiny, sizeof tiny));
    EXPECT_FALSE (params->value_to_text (instance.clap(), ClapHost::idOf ("thr1"), NAN, tiny, sizeof tiny));

    const struct
    {
        const char* id;
        const char* text;
        std::optional<double> value;
    } typed[] = {
        { "thr1", "-12 dB", -12.0 },   { "thr1", " -12.5 ", -12.5 }, { "thr1", "-100", -60.0 }, { "thr1", "abc", std::nullopt },
        { "thr1", "", std::nullopt },  { "thr1", "12dBx", std::nullopt }, { "lvl3", "off", -40.0 }, { "lvl3", "OFF", -40.0 },
        { "dry", "Off", -40.0 },       { "xo1", "90 Hz", 90.0 },     { "link", "Free", 0.0 },   { "link", "linked", 1.0 },
        { "link", "1", 1.0 },          { "link", "0.5", std::nullopt }, { "byp2", "Maybe", std::nullopt }, { "att1", "inf", std::nullopt },
    };
    for (const auto& t : typed)
    {
        double value = 999.0;
        const bool ok = params->text_to_value (instance.clap(), ClapHost::idOf (t.id), t.text, &value);
        EXPECT_EQ (ok, t.value.has_value()) << t.id << " '" << t.text << "'";
        if (ok && t.value)
        {
            EXPECT_DOUBLE_EQ (value, *t.value) << t.id << " '" << t.text << "'";
        }
    }
}

std::string textOf (const std::vector<std::uint8_t>& state) { return { state.begin(), state.end() }; }

// The later settings through CLAP's parameters: names, plain ranges, defaults, steps and
// each value's text both ways as the table has them; a value a host sends as an event
// reaches the processor (the host reads it back, and the saved state holds it), and a
// fresh instance given that state holds it again.
TEST (ClapPlugin, LaterSettingsThroughTheParametersAndTheSavedState)
{
    ClapHost::Instance instance (builtPlugin());
    const auto* params = instance.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    ASSERT_NE (params, nullptr);
    const auto fresh = textOf (instance.save());
    const auto* plugin = instance.clap();
    for (const auto& s : kLaterSettings)
    {
        SCOPED_TRACE (s.id);
        const auto id = ClapHost::idOf (s.id);
        clap_param_info info {};
        for (std::uint32_t i = 0; i < params->count (plugin) && info.id != id; ++i)
            ASSERT_TRUE (params->get_info (plugin, i, &info));
        ASSERT_EQ (info.id, id);
        EXPECT_STREQ (info.name, s.name);
        EXPECT_EQ (info.min_value, s.minimum);
        EXPECT_EQ (info.max_value, s.maximum);
        EXPECT_EQ (info.default_value, s.defaultValue);
        EXPECT_EQ ((bool) (info.flags & CLAP_PARAM_IS_STEPPED), ! s.choices.empty());
        EXPECT_EQ (instance.get (s.id), s.defaultValue) << "a new instance holds the default";
        EXPECT_EQ (stateValue (fresh, s.id), s.defaultValue);

        std::vector<std::pair<double, std::string>> texts { { s.moved, s.movedText } };
        for (size_t i = 0; i < s.choices.size(); ++i)
            texts.emplace_back ((double) i, s.choices[i]);
        for (const auto& [value, expected] : texts)
        {
            char text[64] = "";
            ASSERT_TRUE (params->value_to_text (plugin, id, value, text, sizeof text)) << value;
            EXPECT_EQ (text, expected);
            double read = -1.0;
            ASSERT_TRUE (params->text_to_value (plugin, id, expected.c_str(), &read)) << expected;
            EXPECT_EQ (read, value) << expected;
        }
    }

    ASSERT_TRUE (instance.activate (kRate, kBlock));
    for (const auto& s : kLaterSettings)
        instance.set (s.id, s.moved);
    render (instance, stereo::testSignal (0.01, kRate));
    const auto saved = instance.save();
    ClapHost::Instance reopened (builtPlugin());
    ASSERT_TRUE (reopened.load (saved));
    const auto again = textOf (reopened.save());
    for (const auto& s : kLaterSettings)
    {
        SCOPED_TRACE (s.id);
        EXPECT_FLOAT_EQ ((float) instance.get (s.id), (float) s.moved) << "as the processor holds it";
        EXPECT_FLOAT_EQ ((float) stateValue (textOf (saved), s.id), (float) s.moved) << "in the saved state";
        EXPECT_FLOAT_EQ ((float) reopened.get (s.id), (float) s.moved) << "in the reopened instance";
        EXPECT_FLOAT_EQ ((float) stateValue (again, s.id), (float) s.moved) << "in the reopened state";
    }
}

Stereo readGolden (const golden::Case& c)
{
    SF_INFO info {};
    SNDFILE* file = sf_open ((std::string (BRAIDWELL_GOLDEN_DIR) + "/" + c.fileName()).c_str(), SFM_READ, &info);
    Stereo audio;
    if (file == nullptr || info.channels != 2)
        return audio;
    std::vector<float> frames ((size_t) info.frames * 2);
    sf_readf_float (file, frames.data(), info.frames);
    sf_close (file);
    for (size_t i = 0; i < (size_t) info.frames; ++i)
    {
        audio.left.push_back (frames[2 * i]);
        audio.right.push_back (frames[2 * i + 1]);
    }
    return audio;
}

// Every stereo golden case through the CLAP at host block sizes from 1 to 4096 equals the
// processor's render: the settings given before activation, the automation half-way as an
// event at its sample, wherever the host's blocks fall. (The plug-in offers no mono port.)
TEST (ClapPlugin, GoldenRendersAtAnyHostBlockSize)
{
    for (const auto& c : golden::cases())
    {
        if (c.channels != 2)
            continue;
        const auto reference = readGolden (c);
        ASSERT_EQ (reference.size(), (size_t) golden::kFrames) << c.fileName();
        for (const std::uint32_t block : { 1u, 37u, 512u, 4096u })
        {
            SCOPED_TRACE (std::string (c.name) + " in blocks of " + std::to_string (block));
            ClapHost::Instance instance (builtPlugin());
            std::map<std::string, double> settings;
            for (const auto& [id, value] : c.settings)
                settings[id] = value;
            settle (instance, settings, golden::kRate, block);
            Stereo audio;
            for (int i = 0; i < golden::kFrames; ++i)
            {
                audio.left.push_back (golden::signal (0, i));
                audio.right.push_back (golden::signal (1, i));
            }
            const auto halfWay = (std::uint32_t) c.halfWayAt();
            for (std::uint32_t start = 0; start < (std::uint32_t) golden::kFrames; start += block)
            {
                const auto n = std::min<std::uint32_t> (block, (std::uint32_t) golden::kFrames - start);
                if (halfWay >= start && halfWay < start + n)
                    for (const auto& [id, value] : c.halfWay)
                        instance.set (id, value, halfWay - start);
                instance.process (audio.left.data() + start, audio.right.data() + start, n);
            }
            EXPECT_LE (stereo::largestDifference (audio, reference), golden::kTolerance);
        }
    }
}

TEST (ClapPlugin, RenderWithSettingsEqualsTheRenderer)
{
    const auto signal = stereo::testSignal (2.0, kRate);
    const auto expected = stereo::throughRenderer (BRAIDWELL_RENDERER, signal, kRate, arguments (kSettings));
    ASSERT_EQ (expected.size(), signal.size());
    ASSERT_GT (stereo::largestDifference (expected, stereo::throughRenderer (BRAIDWELL_RENDERER, signal, kRate, "")),
               0.05f * stereo::peak (expected))
        << "the settings must be audible";

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        const auto atRate = rate == kRate ? expected : stereo::throughRenderer (BRAIDWELL_RENDERER, signal, rate, arguments (kSettings));
        ClapHost::Instance instance (builtPlugin());
        settle (instance, kSettings, rate);
        EXPECT_LE (stereo::largestDifference (render (instance, signal), atRate), 1.0e-5f * stereo::peak (atRate));
    }
}

// An event inside a block takes effect at its own sample: the same automation lands on
// the same sample whether the host's block breaks there or not.
TEST (ClapPlugin, EventsTakeEffectAtTheirSample)
{
    const auto signal = stereo::testSignal (0.5, kRate);
    const auto renderWith = [&] (std::uint32_t block, std::uint32_t eventAt) {
        ClapHost::Instance instance (builtPlugin());
        settle (instance, { { "thr1", -30 }, { "lvl1", 0 }, { "dry", -40 } }, kRate, 4096);
        auto out = signal;
        for (std::uint32_t start = 0; start < out.size(); start += block)
        {
            const auto n = std::min<std::uint32_t> (block, (std::uint32_t) out.size() - start);
            if (eventAt >= start && eventAt < start + n)
            {
                instance.set ("lvl1", 12.0, eventAt - start);
                instance.set ("thr1", -10.0, eventAt - start);
            }
            instance.process (out.left.data() + start, out.right.data() + start, n);
        }
        return out;
    };
    const auto inside = renderWith (4096, 1001), atABreak = renderWith (1001, 1001), atTheStart = renderWith (4096, 0);
    EXPECT_LE (stereo::largestDifference (inside, atABreak), 1.0e-6f);
    EXPECT_GT (stereo::largestDifference (inside, atTheStart), 0.01f) << "where the event falls must matter";
}

// Changes at odd samples inside blocks glide as a host's automation does: no sample jumps
// further than the sine itself moves in one, nothing overshoots the new gain.
TEST (ClapPlugin, EventsAtOddPositionsGlideWithoutAClick)
{
    const float amplitude = 0.25f;
    const auto sine = stereo::sine (1.5, kRate, 60.0, amplitude);
    ClapHost::Instance instance (builtPlugin());
    settle (instance, { { "out", -12.0 } });
    auto out = sine;
    const std::uint32_t positions[] = { 37, 129, 211, 3, 255, 101 };
    for (std::uint32_t start = 0, n = 0; start < out.size(); start += kBlock, ++n)
    {
        if (n % 16 == 5)
            instance.set ("out", n % 32 == 5 ? 12.0 : -12.0, positions[n % std::size (positions)]);
        if (n % 16 == 9)
            instance.set ("lvlall", n % 32 == 9 ? 6.0 : -6.0, positions[(n + 1) % std::size (positions)]);
        instance.process (out.left.data() + start, out.right.data() + start, std::min<std::uint32_t> (kBlock, (std::uint32_t) out.size() - start));
    }
    // At +12 dB the sine's own largest step is 4 times its step at 0 dB.
    const float sineStep = amplitude * (float) (2.0 * M_PI * 60.0 / kRate);
    EXPECT_LE (stereo::largestStep (out), 4.0f * sineStep * 1.1f);
    EXPECT_LE (stereo::peak (out), amplitude * 3.99f * 1.01f);
    EXPECT_GT (stereo::peak (out), amplitude * 3.9f) << "the +12 dB reached the sound";
}

TEST (ClapPlugin, StateSavedLoadsInAFreshInstanceAndSavesTheSameBytes)
{
    ClapHost::Instance a (builtPlugin());
    settle (a, kSettings);
    render (a, stereo::testSignal (0.1, kRate));
    const auto saved = a.save();
    ASSERT_GT (saved.size(), 100u);

    ClapHost::Instance b (builtPlugin());
    ASSERT_TRUE (b.load (saved, 7)) << "read a few bytes at a time";
    EXPECT_GE (b.rescans(), 1) << "the host is told to read the values again";
    for (const auto& [id, value] : kSettings)
        EXPECT_FLOAT_EQ ((float) b.get (id), (float) value) << id;
    ASSERT_TRUE (b.activate (kRate, kBlock));
    render (b, stereo::testSignal (0.1, kRate));
    EXPECT_EQ (b.save(), saved);
}

TEST (ClapPlugin, DamagedStatesAreRefusedAndChangeNothing)
{
    ClapHost::Instance instance (builtPlugin());
    settle (instance, kSettings);
    const auto good = instance.save();
    std::vector<std::uint8_t> flipped = good, cut (good.begin(), good.begin() + (long) good.size() / 2), noise (3000);
    flipped[0] ^= 0xff;
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = (std::uint8_t) (i * 7919u >> 3);
    std::vector<std::uint8_t> garbled = good;
    for (size_t i = 40; i < garbled.size(); i += 3)
        garbled[i] = '<';

    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        long failAfter;
    } damaged[] = {
        { "empty", {}, -1 },          { "first bytes flipped", flipped, -1 }, { "cut in half", cut, -1 },
        { "noise", noise, -1 },       { "garbled XML", garbled, -1 },         { "stream fails part-way", good, 100 },
        { "endless", std::vector<std::uint8_t> (20u << 20, 'x'), -1 },
    };
    ClapHost::Instance other (builtPlugin());
    for (const auto& d : damaged)
    {
        EXPECT_FALSE (other.load (d.bytes, 65536, d.failAfter)) << d.name;
        EXPECT_FALSE (instance.load (d.bytes, 65536, d.failAfter)) << d.name;
        EXPECT_EQ (instance.save(), good) << d.name;
    }
    EXPECT_EQ (other.get ("thr1"), 0.0) << "a fresh instance keeps its defaults";
}

// The VST3's saved state (its component state as hosts store it, with the bytes JUCE's
// wrapper adds) loads in the CLAP and sounds the same: a project moves between formats.
// So does the first release's, written before states had revisions.
TEST (ClapPlugin, Vst3StateLoadsAndRendersTheSame)
{
    const auto signal = stereo::testSignal (1.0, kRate);
    const auto expected = stereo::throughRenderer (BRAIDWELL_RENDERER, signal, kRate, arguments (kSettings));
    for (const auto* fixture : { BRAIDWELL_VST3_STATE, BRAIDWELL_VST3_STATE_1_0_0 })
    {
        SCOPED_TRACE (fixture);
        std::ifstream file (fixture, std::ios::binary);
        const std::vector<std::uint8_t> vst3 ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
        ASSERT_GT (vst3.size(), 100u);
        ClapHost::Instance instance (builtPlugin());
        ASSERT_TRUE (instance.load (vst3));
        ASSERT_TRUE (instance.activate (kRate, kBlock));
        EXPECT_LE (stereo::largestDifference (render (instance, signal), expected), 1.0e-5f * stereo::peak (expected));
        for (const auto& [id, value] : kSettings)
            EXPECT_FLOAT_EQ ((float) instance.get (id), (float) value) << id;
    }
}

// A project saved with the first release's VST3 (its component state, before states had
// revisions), opened in a CLAP instance whose later settings a user had moved: every
// first-release value comes back as saved, every later setting takes its default, and it
// sounds, sample for sample, as the renderer given the same state.
TEST (ClapPlugin, FirstReleaseStateLoadsWithTheLaterSettingsAtTheirDefaults)
{
    std::ifstream file (BRAIDWELL_VST3_STATE_1_0_0, std::ios::binary);
    const std::vector<std::uint8_t> saved ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    ClapHost::Instance instance (builtPlugin());
    const auto* params = instance.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    std::map<std::string, clap_param_info> infos;
    for (std::uint32_t i = 0; i < params->count (instance.clap()); ++i)
    {
        clap_param_info info {};
        ASSERT_TRUE (params->get_info (instance.clap(), i, &info));
        const auto pinned = std::find_if (std::begin (kPinnedParameters), std::end (kPinnedParameters),
                                          [&info] (const PinnedParameter& p) { return p.clapId == info.id; });
        ASSERT_NE (pinned, std::end (kPinnedParameters));
        infos[pinned->id] = info;
    }
    const auto ofTheFirstRelease = [] (const PinnedParameter& p) { return std::string (p.since) == "1.0.0"; };
    for (const auto& pinned : kPinnedParameters)
        if (! ofTheFirstRelease (pinned))
        {
            const auto& info = infos[pinned.id];
            instance.set (pinned.id, info.default_value == info.max_value ? info.min_value : info.max_value);
        }
    instance.flush();
    ASSERT_NE (instance.get ("stereo"), 0.0) << "the later settings were moved";

    ASSERT_TRUE (instance.load (saved));
    for (const auto& pinned : kPinnedParameters)
    {
        const auto moved = kSettings.find (pinned.id);
        const bool asSaved = ofTheFirstRelease (pinned) && moved != kSettings.end();
        EXPECT_FLOAT_EQ ((float) instance.get (pinned.id), (float) (asSaved ? moved->second : infos[pinned.id].default_value))
            << pinned.id << (asSaved ? " as saved" : " at its default");
    }

    ASSERT_TRUE (instance.activate (kRate, kBlock));
    const auto signal = stereo::testSignal (1.0, kRate);
    const auto expected = stereo::throughRenderer (BRAIDWELL_RENDERER, signal, kRate,
                                                   std::string ("--state '") + BRAIDWELL_VST3_STATE_1_0_0 + "' --block " + std::to_string (kBlock));
    ASSERT_EQ (expected.size(), signal.size());
    EXPECT_GT (stereo::largestDifference (expected, signal), 0.05f) << "the saved settings must change the sound";
    EXPECT_EQ (stereo::largestDifference (render (instance, signal), expected), 0.0f);
}

// Host changes are the host's own: nothing comes back for them, and a flush while
// inactive sets the values.
TEST (ClapPlugin, HostChangesAreNotSentBack)
{
    ClapHost::Instance instance (builtPlugin());
    instance.set ("thr1", -20.0);
    instance.set ("ratio", 8.0);
    instance.flush();
    EXPECT_EQ (instance.get ("thr1"), -20.0);
    EXPECT_EQ (instance.get ("ratio"), 8.0);
    EXPECT_EQ (instance.get ("thr2"), 0.0) << "a host's threshold leads no other band";
    ASSERT_TRUE (instance.activate (kRate, kBlock));
    instance.set ("thr3", -33.0, 100);
    render (instance, stereo::testSignal (0.2, kRate));
    EXPECT_TRUE (instance.takeOutput().empty());
    EXPECT_EQ (instance.flushRequests(), 0);
}
} // namespace
