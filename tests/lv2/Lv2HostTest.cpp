#include "AllocationCounter.h"
#include "LaterSettings.h"
#include "LilvHost.h"
#include "PinnedParameters.h"
#include "StereoAudio.h"

#include <lv2/presets/presets.h>
#include <lv2/ui/ui.h>
#include <lv2/instance-access/instance-access.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

using Stereo = stereo::Audio;
using stereo::finite;
using stereo::largestDifference;
using stereo::peak;

Stereo testSignal (double seconds = 2.0) { return stereo::testSignal (seconds, kRate); }

Stereo render (LilvHost::Instance& instance, Stereo signal, int block = kBlock)
{
    for (size_t i = 0; i < signal.size(); i += (size_t) block)
        instance.run (signal.left.data() + i, signal.right.data() + i, (int) std::min ((size_t) block, signal.size() - i));
    return signal;
}

// The signal through the renderer (the plug-in's own code, no host) with its arguments.
Stereo renderer (const Stereo& in, const std::string& arguments)
{
    return stereo::throughRenderer (BRAIDWELL_RENDERER, in, kRate, arguments);
}

// What a session of the earlier release (JUCE's LV2 wrapper) saved: the fixture's settings.
const std::map<std::string, float> kPreviousSettings {
    { "link", 0.0f }, { "thr1", -18.0f }, { "thr2", -24.5f }, { "thr4", -12.0f }, { "att3", 4.0f }, { "rel2", 450.0f },
    { "lvl1", 3.0f }, { "lvl3", -6.5f }, { "byp5", 1.0f }, { "solo2", 0.0f }, { "xo1", 120.0f }, { "xo3", 3500.0f },
    { "ratio", 6.0f }, { "auto", 1.0f }, { "dry", -3.0f }, { "out", 1.5f }, { "lvlall", 2.0f },
};

std::string previousSettingsAsArguments()
{
    std::string arguments;
    for (const auto& [id, value] : kPreviousSettings)
        arguments += " --set " + id + "=" + std::to_string (value);
    return arguments;
}

std::string readFile (const char* path)
{
    std::ifstream in (path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The plug-in's own part of a saved state: the value under its state key.
std::string pluginState (const std::string& turtle)
{
    const auto key = turtle.find ("StateString>");
    const auto open = turtle.find ('"', key);
    return turtle.substr (open, turtle.find ('"', open + 1) - open);
}

// The plug-in's XML, as it stores it under its state key: JUCE's base64, "<bytes>.<digits>",
// six bits a digit from the lowest bit up.
std::string pluginXml (const std::string& turtle)
{
    static const std::string digits = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    const auto encoded = pluginState (turtle).substr (1);
    const auto dot = encoded.find ('.');
    if (dot == std::string::npos)
        return {};
    std::string bytes (std::strtoul (encoded.c_str(), nullptr, 10), '\0');
    for (size_t i = dot + 1, bit = 0; i < encoded.size(); ++i, bit += 6)
    {
        const auto value = digits.find (encoded[i]);
        for (size_t b = 0; b < 6 && value != std::string::npos && (bit + b) / 8 < bytes.size(); ++b)
            if ((value >> b) & 1)
                bytes[(bit + b) / 8] = (char) (bytes[(bit + b) / 8] | (1 << ((bit + b) % 8)));
    }
    return bytes;
}

TEST (Lv2Host, EveryParameterPortWherePinnedAfterTheEarlierReleasesNine)
{
    LilvHost host;
    LilvHost::Instance instance (host, kRate);
    for (const auto& pinned : kPinnedParameters)
        EXPECT_EQ (instance.portIndex (pinned.id), pinned.lv2Port) << pinned.id;
    EXPECT_EQ (instance.portIndex ("enabled"), 8u);
    EXPECT_EQ (instance.portIndex ("latency"), 6u);
    EXPECT_EQ (instance.portIndex ("gr1"), 50u);
    EXPECT_EQ (instance.portIndex ("out_level"), 55u);
    EXPECT_EQ (lilv_plugin_get_num_ports (host.plugin()), 56u + (std::size (kPinnedParameters) - 41));
}

// A host may leave unconnected a port the plug-in describes as optional, as it does the
// ports of parameters added after the first release: such a parameter follows the saved
// state, and its default without one. (The first release's control ports are not optional;
// some of them stand in here, with every port that is.)
TEST (Lv2Host, ParametersOnUnconnectedPortsFollowTheStateOrTheirDefaults)
{
    LilvHost host;
    const auto signal = testSignal();
    const std::set<std::string> unconnected { "thr1", "lvl1", "ratio", "latency", "freeWheeling", "enabled" };
    {
        LilvHost::Instance instance (host, kRate, {}, unconnected);
        instance.set ("lvl1", 6.0f); // the host's own copy, which the plug-in never sees
        const auto out = render (instance, signal);
        const auto expected = renderer (signal, "");
        EXPECT_LE (largestDifference (expected, out), 1.0e-5f * peak (expected)) << "the defaults";
    }

    LilvHost::Instance source (host, kRate);
    for (const auto& [id, value] : kPreviousSettings)
        source.set (id, value);
    render (source, testSignal (0.1));
    LilvState* state = lilv_state_new_from_string (host.world(), host.map(), source.saveState().c_str());
    LilvHost::Instance instance (host, kRate, {}, unconnected);
    ASSERT_TRUE (instance.restore (state));
    lilv_state_free (state);
    instance.activate();
    const auto out = render (instance, signal);
    const auto expected = renderer (signal, previousSettingsAsArguments());
    EXPECT_LE (largestDifference (expected, out), 1.0e-5f * peak (expected)) << "the state's settings";
}

TEST (Lv2Host, StateRoundTripGivesTheSameBytes)
{
    LilvHost host;
    LilvHost::Instance a (host, kRate);
    for (const auto& [id, value] : kPreviousSettings)
        a.set (id, value);
    render (a, testSignal (0.1));
    const auto saved = a.saveState();
    ASSERT_NE (saved.find ("StateString"), std::string::npos) << saved;

    LilvHost::Instance b (host, kRate);
    LilvState* state = lilv_state_new_from_string (host.world(), host.map(), saved.c_str());
    ASSERT_TRUE (b.restore (state));
    lilv_state_free (state);
    render (b, testSignal (0.1));
    const auto again = b.saveState();
    EXPECT_EQ (pluginState (again), pluginState (saved));
    for (const auto& [id, value] : kPreviousSettings)
        EXPECT_EQ (b.get (id), value) << id;
}

// The later settings through lilv: each port's name, range, default and scale points as
// the table has them; a value the host puts on the port reaches the processor (the state
// the plug-in saves holds it), and a fresh instance given the host's saved state holds it
// on its port and in its own state.
TEST (Lv2Host, LaterSettingsThroughThePortsAndTheSavedState)
{
    LilvHost host;
    LilvHost::Instance instance (host, kRate);
    render (instance, testSignal (0.01));
    const auto fresh = pluginXml (instance.saveState());
    for (const auto& s : kLaterSettings)
    {
        SCOPED_TRACE (s.id);
        LilvNode* symbol = lilv_new_string (host.world(), s.id);
        const LilvPort* port = lilv_plugin_get_port_by_symbol (host.plugin(), symbol);
        lilv_node_free (symbol);
        ASSERT_NE (port, nullptr);
        LilvNode* name = lilv_port_get_name (host.plugin(), port);
        EXPECT_STREQ (lilv_node_as_string (name), s.name);
        lilv_node_free (name);
        LilvNode *defaultValue = nullptr, *minimum = nullptr, *maximum = nullptr;
        lilv_port_get_range (host.plugin(), port, &defaultValue, &minimum, &maximum);
        ASSERT_TRUE (defaultValue != nullptr && minimum != nullptr && maximum != nullptr);
        EXPECT_EQ (lilv_node_as_float (minimum), (float) s.minimum);
        EXPECT_EQ (lilv_node_as_float (maximum), (float) s.maximum);
        EXPECT_EQ (lilv_node_as_float (defaultValue), (float) s.defaultValue);
        for (auto* node : { defaultValue, minimum, maximum })
            lilv_node_free (node);
        EXPECT_EQ (instance.get (s.id), (float) s.defaultValue) << "a new instance holds the default";
        EXPECT_EQ (stateValue (fresh, s.id), s.defaultValue);

        std::map<float, std::string> points, expected;
        LilvScalePoints* scale = lilv_port_get_scale_points (host.plugin(), port);
        LILV_FOREACH (scale_points, i, scale)
        {
            const LilvScalePoint* point = lilv_scale_points_get (scale, i);
            points[lilv_node_as_float (lilv_scale_point_get_value (point))] = lilv_node_as_string (lilv_scale_point_get_label (point));
        }
        lilv_scale_points_free (scale);
        for (size_t i = 0; i < s.choices.size(); ++i)
            expected[(float) i] = s.choices[i];
        EXPECT_EQ (points, expected);
    }

    for (const auto& s : kLaterSettings)
        instance.set (s.id, (float) s.moved);
    render (instance, testSignal (0.01));
    const auto saved = instance.saveState();
    LilvHost::Instance reopened (host, kRate);
    LilvState* state = lilv_state_new_from_string (host.world(), host.map(), saved.c_str());
    ASSERT_TRUE (reopened.restore (state));
    lilv_state_free (state);
    render (reopened, testSignal (0.01));
    const auto again = pluginXml (reopened.saveState());
    for (const auto& s : kLaterSettings)
    {
        SCOPED_TRACE (s.id);
        EXPECT_FLOAT_EQ ((float) stateValue (pluginXml (saved), s.id), (float) s.moved) << "as the processor holds it";
        EXPECT_EQ (reopened.get (s.id), (float) s.moved) << "on the reopened port";
        EXPECT_FLOAT_EQ ((float) stateValue (again, s.id), (float) s.moved) << "in the reopened state";
    }
}

// A session of the earlier release holds its settings only in the state; a host gives the
// new ports their defaults. The state wins, and still wins after the host saves again.
TEST (Lv2Host, PreviousReleaseSessionLoadsAndKeepsItsSettingsAfterASave)
{
    LilvHost host;
    const auto signal = testSignal();
    const auto expected = renderer (signal, previousSettingsAsArguments());
    ASSERT_FALSE (expected.left.empty());
    ASSERT_GT (largestDifference (expected, renderer (signal, "")), 0.05f * peak (expected)) << "the settings must be audible";

    std::string session = readFile (BRAIDWELL_PREVIOUS_LV2_STATE);
    for (int generation = 0; generation < 2; ++generation)
    {
        LilvHost::Instance instance (host, kRate);
        LilvState* state = lilv_state_new_from_string (host.world(), host.map(), session.c_str());
        ASSERT_TRUE (instance.restore (state)) << session;
        lilv_state_free (state);
        EXPECT_EQ (instance.get ("thr1"), 0.0f) << "the host's port keeps its default";
        instance.activate();
        const auto out = render (instance, signal);
        EXPECT_LE (largestDifference (expected, out), 1.0e-5f * peak (expected)) << "generation " << generation;
        session = instance.saveState();
    }
}

// The settings of a state the first release's LV2 saved: the fixture was made by this lilv
// host (its ports set so, one block run, the state saved) with the bundle built from the
// first release's commit (ab132b3) in a worktree of its own. The earlier fixture is a
// state of the JUCE-wrapped LV2 before it.
const std::map<std::string, float> kFirstReleaseSettings {
    { "thr2", -20.0f }, { "att2", 5.0f },  { "rel3", 80.0f }, { "lvl5", -6.0f }, { "xo1", 150.0f }, { "ratio", 3.0f },
    { "dry", -12.0f },  { "out", 1.5f },   { "auto", 1.0f },  { "byp1", 1.0f },  { "link", 0.0f },
};

// A state of the first release, restored in an instance whose later settings the host had
// moved: every first-release value as saved, every later setting its default, and it
// sounds, sample for sample, as the renderer given the same state.
TEST (Lv2Host, FirstReleaseStatesLoadWithTheLaterSettingsAtTheirDefaults)
{
    const struct
    {
        const char* fixture;
        const std::map<std::string, float>& settings;
    } cases[] = {
        { BRAIDWELL_FIRST_RELEASE_LV2_STATE, kFirstReleaseSettings },
        { BRAIDWELL_PREVIOUS_LV2_STATE, kPreviousSettings },
    };
    LilvHost host;
    const auto signal = testSignal (1.0);
    LilvHost::Instance defaults (host, kRate);
    render (defaults, testSignal (0.01));
    const auto defaultXml = pluginXml (defaults.saveState());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fixture);
        LilvHost::Instance instance (host, kRate);
        for (const auto& pinned : kPinnedParameters)
            if (std::string (pinned.since) != "1.0.0")
            {
                const LilvPort* port = lilv_plugin_get_port_by_index (host.plugin(), pinned.lv2Port);
                LilvNode *defaultValue = nullptr, *minimum = nullptr, *maximum = nullptr;
                lilv_port_get_range (host.plugin(), port, &defaultValue, &minimum, &maximum);
                instance.set (pinned.id, lilv_node_as_float (lilv_node_equals (defaultValue, maximum) ? minimum : maximum));
                for (auto* node : { defaultValue, minimum, maximum })
                    lilv_node_free (node);
            }
        render (instance, testSignal (0.01));
        ASSERT_NE (stateValue (pluginXml (instance.saveState()), "stereo"), 0.0) << "the later settings were moved";

        LilvState* state = lilv_state_new_from_string (host.world(), host.map(), readFile (c.fixture).c_str());
        ASSERT_TRUE (instance.restore (state));
        lilv_state_free (state);
        instance.activate();
        const auto out = render (instance, signal);
        const auto restored = instance.saveState();
        const auto xml = pluginXml (restored);
        for (const auto& pinned : kPinnedParameters)
        {
            const auto saved = c.settings.find (pinned.id);
            const bool asSaved = std::string (pinned.since) == "1.0.0" && saved != c.settings.end();
            EXPECT_FLOAT_EQ ((float) stateValue (xml, pinned.id), asSaved ? saved->second : (float) stateValue (defaultXml, pinned.id))
                << pinned.id << (asSaved ? " as saved" : " at its default");
        }

        // The renderer given the plug-in's own part of the same state, as a file.
        const auto stateFile = std::filesystem::temp_directory_path() / ("braidwell-lv2-first-release-" + std::to_string (getpid()));
        std::ofstream (stateFile, std::ios::binary) << pluginXml (readFile (c.fixture));
        const auto expected = renderer (signal, "--state '" + stateFile.string() + "' --block " + std::to_string (kBlock));
        std::filesystem::remove (stateFile);
        ASSERT_EQ (expected.size(), signal.size());
        EXPECT_GT (largestDifference (expected, signal), 0.05f) << "the saved settings must change the sound";
        EXPECT_EQ (largestDifference (out, expected), 0.0f);
    }
}

TEST (Lv2Host, FactoryPresetThroughLilvRendersAsTheRenderer)
{
    LilvHost host;
    const auto signal = testSignal();
    for (const auto* name : { "Drum Bus Punch", "Vocal Harshness" })
    {
        const auto expected = renderer (signal, std::string ("--preset '") + name + "'");
        LilvNode* presetClass = lilv_new_uri (host.world(), LV2_PRESETS__Preset);
        LilvNode* label = lilv_new_uri (host.world(), LILV_NS_RDFS "label");
        const LilvNodes* presets = lilv_plugin_get_related (host.plugin(), presetClass);
        const LilvNode* chosen = nullptr;
        LILV_FOREACH (nodes, i, presets)
        {
            const LilvNode* preset = lilv_nodes_get (presets, i);
            lilv_world_load_resource (host.world(), preset);
            LilvNodes* labels = lilv_world_find_nodes (host.world(), preset, label, nullptr);
            if (labels != nullptr && std::string (lilv_node_as_string (lilv_nodes_get_first (labels))) == name)
                chosen = preset;
            lilv_nodes_free (labels);
        }
        ASSERT_NE (chosen, nullptr) << name;
        LilvHost::Instance instance (host, kRate);
        LilvState* state = lilv_state_new_from_world (host.world(), host.map(), chosen);
        ASSERT_TRUE (instance.restore (state));
        lilv_state_free (state);
        lilv_node_free (presetClass);
        lilv_node_free (label);
        EXPECT_LE (largestDifference (expected, render (instance, signal)), 1.0e-5f * peak (expected)) << name;
    }
}

// A port changed between blocks glides like a host's automation: no sample jumps further
// than the sine itself moves in one, and the output arrives at the new gain.
TEST (Lv2Host, PortChangedBetweenBlocksGlidesWithoutAClick)
{
    LilvHost host;
    LilvHost::Instance instance (host, kRate);
    const auto sine = stereo::sine (1.0, kRate, 60.0, 0.25f);
    instance.set ("out", -12.0f);
    auto out = sine;
    const float sineStep = 0.25f * (float) (2.0 * M_PI * 60.0 / kRate);
    for (size_t i = 0; i < sine.size(); i += kBlock)
    {
        if (i == (size_t) kRate / 2 - (size_t) kRate / 2 % kBlock)
            instance.set ("out", 12.0f);
        instance.run (out.left.data() + i, out.right.data() + i, (int) std::min ((size_t) kBlock, sine.size() - i));
    }
    // At +12 dB the sine's own largest step is 4 times its step at 0 dB.
    EXPECT_LE (stereo::largestStep (out), 4.0f * sineStep * 1.1f);
    float lastPeak = 0.0f;
    for (size_t i = out.size() - 4800; i < out.size(); ++i)
        lastPeak = std::max (lastPeak, std::abs (out.left[i]));
    EXPECT_NEAR (lastPeak, 0.25f * 3.98f, 0.05f);
}

// Values no control should hold never reach the sound: out of range is clamped, not
// finite is passed over. And run() allocates nothing while ports change.
TEST (Lv2Host, HostileAndChangingPortValuesStaySafeAndAllocationFree)
{
    LilvHost host;
    LilvHost::Instance hostile (host, kRate), sane (host, kRate);
    hostile.set ("out", 1.0e9f);
    sane.set ("out", 12.0f);
    hostile.set ("xo1", -INFINITY);
    sane.set ("xo1", 40.0f);
    hostile.set ("thr1", NAN);
    hostile.set ("lvl1", 1.0e30f);
    sane.set ("lvl1", 12.0f);
    const auto signal = testSignal (0.5);
    const auto a = render (hostile, signal), b = render (sane, signal);
    EXPECT_TRUE (finite (a));
    EXPECT_EQ (largestDifference (a, b), 0.0f);

    long allocations = 0;
    auto buffer = testSignal (0.5);
    for (size_t i = 0, n = 0; i + kBlock <= buffer.size(); i += kBlock, ++n)
    {
        hostile.set ("thr3", -40.0f + (float) (n % 40));
        hostile.set ("xo2", 300.0f + 10.0f * (float) (n % 100));
        hostile.set ("enabled", n % 50 < 25 ? 1.0f : 0.0f);
        AllocationCounter counter;
        hostile.run (buffer.left.data() + i, buffer.right.data() + i, kBlock);
        allocations += counter.count();
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (finite (buffer));
}

// The host's own bypass switch ("enabled" off) bypasses whatever the bypass port says, as
// the bypass port itself does; enabled again, the bypass port's value holds.
TEST (Lv2Host, HostBypassAndTheBypassPortAgree)
{
    LilvHost host;
    LilvHost::Instance viaEnabled (host, kRate), viaPort (host, kRate);
    for (auto* i : { &viaEnabled, &viaPort })
    {
        i->set ("thr3", -40.0f);
        i->set ("lvl3", 6.0f);
    }
    viaEnabled.set ("enabled", 0.0f);
    viaPort.set ("bypass", 1.0f);
    const auto signal = testSignal (0.5);
    EXPECT_EQ (largestDifference (render (viaEnabled, signal), render (viaPort, signal)), 0.0f);

    viaEnabled.set ("enabled", 1.0f);
    viaPort.set ("bypass", 0.0f);
    EXPECT_EQ (largestDifference (render (viaEnabled, signal), render (viaPort, signal)), 0.0f);
}

// The window as an LV2 X11 UI in a window of ours, as a host embeds it. Opened on a session
// of the earlier release (its settings in the state, the ports at their defaults), it tells
// the host the state's values through the port protocol, so the host's controls converge.
struct UiHostLog
{
    std::map<uint32_t, float> written;
    int width = 0, height = 0;
};



TEST (Lv2Host, WindowEmbedsAndTellsTheHostTheStateSettings)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        GTEST_SKIP() << "no X display";
    // As GTK and Qt hosts do: an X error is reported, not fatal. (On a bare X server with no
    // window manager JUCE asks for window-manager properties that do not exist there.)
    XSetErrorHandler ([] (Display*, XErrorEvent* e) {
        std::fprintf (stderr, "X error %d, request %d\n", e->error_code, e->request_code);
        return 0;
    });
    LilvHost host;
    LilvHost::Instance instance (host, kRate);
    LilvState* state = lilv_state_new_from_string (host.world(), host.map(), readFile (BRAIDWELL_PREVIOUS_LV2_STATE).c_str());
    ASSERT_TRUE (instance.restore (state));
    lilv_state_free (state);
    render (instance, testSignal (0.1));

    const LilvUIs* uis = lilv_plugin_get_uis (host.plugin());
    ASSERT_EQ (lilv_uis_size (uis), 1u);
    const LilvUI* ui = lilv_uis_get (uis, lilv_uis_begin (uis));
    char* binary = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_binary_uri (ui)), nullptr);
    void* library = dlopen (binary, RTLD_NOW | RTLD_LOCAL);
    lilv_free (binary);
    ASSERT_NE (library, nullptr) << dlerror();
    const auto descriptorOf = reinterpret_cast<LV2UI_DescriptorFunction> (dlsym (library, "lv2ui_descriptor"));
    ASSERT_NE (descriptorOf, nullptr);
    const LV2UI_Descriptor* descriptor = descriptorOf (0);
    ASSERT_NE (descriptor, nullptr);
    EXPECT_EQ (std::string (descriptor->URI), host.uri (":UI"));
    const auto* idle = static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));
    ASSERT_NE (idle, nullptr);

    // Twice, as a user opens and closes the window.
    for (int round = 0; round < 2; ++round)
    {
        const Window parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 400, 300, 0, 0, 0);
        XMapWindow (display, parent);
        XFlush (display);

        UiHostLog log;
        LV2UI_Resize resize { &log, [] (LV2UI_Feature_Handle handle, int w, int h) {
                                 static_cast<UiHostLog*> (handle)->width = w;
                                 static_cast<UiHostLog*> (handle)->height = h;
                                 return 0;
                             } };
        const LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*> (parent) };
        const LV2_Feature instanceFeature { LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle (instance.lilv()) };
        const LV2_Feature resizeFeature { LV2_UI__resize, &resize };
        const LV2_Feature* features[] = { &parentFeature, &instanceFeature, &resizeFeature, host.features()[0], nullptr };
        LV2UI_Widget widget = nullptr;
        const auto write = [] (LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
            if (protocol == 0 && size == sizeof (float))
                static_cast<UiHostLog*> (const_cast<void*> (controller))->written[port] = *static_cast<const float*> (buffer);
        };
        LV2UI_Handle handle = descriptor->instantiate (descriptor, host.uri().c_str(), "", write, &log, &widget, features);
        ASSERT_NE (handle, nullptr);
        EXPECT_NE (widget, nullptr);
        // The host tells the UI its ports' values: the defaults, as the session had none.
        for (const auto& pinned : kPinnedParameters)
        {
            const float value = instance.get (pinned.id);
            descriptor->port_event (handle, instance.portIndex (pinned.id), sizeof (float), 0, &value);
        }
        for (int i = 0; i < 10; ++i)
            idle->idle (handle);

        EXPECT_GT (log.width, 600);
        EXPECT_GT (log.height, 400);
        for (const auto& [id, value] : kPreviousSettings)
        {
            const auto port = instance.portIndex (id);
            if (value == instance.get (id))
                continue; // the port already holds it
            ASSERT_TRUE (log.written.count (port)) << id << " was not written to its port";
            EXPECT_NEAR (log.written[port], value, 1.0e-4f) << id;
        }
        descriptor->cleanup (handle);
        XDestroyWindow (display, parent);
        XSync (display, False);
    }
    dlclose (library);
    XCloseDisplay (display);
}
} // namespace
