// The window through clap.gui in a window of our host's, JUCE's messages run by the
// host's timer, and a user's real X input: what they do there reaches the host as events.
#include "ClapHost.h"
#include "LoudnessMeter.h"

#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

long residentKilobytes()
{
    std::ifstream status ("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key)
        if (key == "VmRSS:" && status >> value)
            return value;
    return 0;
}

class ClapWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A settings folder of its own: the window opens at 100 %, whatever a user or
        // another test chose.
        std::filesystem::remove_all (settings);
        std::filesystem::create_directories (settings);
        setenv ("XDG_CONFIG_HOME", settings.c_str(), 1);
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            GTEST_SKIP() << "no X display";
        // As GTK and Qt hosts do: an X error is reported, not fatal. (On a bare X server
        // JUCE asks for window-manager properties that do not exist there.)
        XSetErrorHandler ([] (Display*, XErrorEvent* e) {
            std::fprintf (stderr, "X error %d, request %d\n", e->error_code, e->request_code);
            return 0;
        });
        ASSERT_TRUE (instance.created());
        gui = instance.gui();
        ASSERT_NE (gui, nullptr);
    }

    void TearDown() override
    {
        if (display != nullptr)
            XCloseDisplay (display);
        std::filesystem::remove_all (settings);
    }

    // Runs the host's timers at the period the plug-in asked for, as a host's loop does.
    void pump (int milliseconds)
    {
        const auto until = Clock::now() + std::chrono::milliseconds (milliseconds);
        while (Clock::now() < until)
        {
            instance.runTimers();
            std::this_thread::sleep_for (std::chrono::milliseconds (std::max<std::uint32_t> (instance.timerPeriod(), 1)));
        }
    }

    // Runs the timers until the condition holds: up to ten seconds on a slow machine (under
    // ThreadSanitizer, with other tests beside it).
    template <typename Condition>
    bool waitFor (Condition&& condition)
    {
        for (int i = 0; i < 200 && ! condition(); ++i)
            pump (50);
        return condition();
    }

    Window open (std::uint32_t& width, std::uint32_t& height)
    {
        EXPECT_TRUE (gui->create (instance.clap(), CLAP_WINDOW_API_X11, false));
        EXPECT_TRUE (gui->set_scale (instance.clap(), 1.0));
        EXPECT_TRUE (gui->get_size (instance.clap(), &width, &height));
        const Window parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, width, height, 0, 0, 0);
        XMapWindow (display, parent);
        XSync (display, False);
        clap_window window {};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = parent;
        EXPECT_TRUE (gui->set_parent (instance.clap(), &window));
        EXPECT_TRUE (gui->show (instance.clap()));
        // Input reaches the window only once the X server has mapped it.
        EXPECT_TRUE (waitFor ([&] { return mappedChild (parent); })) << "the window was never shown";
        pump (300);
        // Where the window manager placed the host's window.
        Window child = 0;
        XTranslateCoordinates (display, parent, DefaultRootWindow (display), 0, 0, &originX, &originY, &child);
        return parent;
    }

    bool mappedChild (Window parent)
    {
        for (const auto child : children (parent))
        {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes (display, child, &attributes) != 0 && attributes.map_state == IsViewable)
                return true;
        }
        return false;
    }

    std::vector<Window> children (Window parent)
    {
        Window root = 0, up = 0, *list = nullptr;
        unsigned int count = 0;
        XSync (display, False);
        std::vector<Window> found;
        if (XQueryTree (display, parent, &root, &up, &list, &count) != 0 && list != nullptr)
        {
            found.assign (list, list + count);
            XFree (list);
        }
        return found;
    }

    // The pointer moves there (in the host's window), as a user's does, and the window
    // sees it arrive.
    void moveTo (int x, int y)
    {
        XTestFakeMotionEvent (display, -1, originX + x, originY + y, CurrentTime);
        XFlush (display);
        pump (50);
    }

    // The pointer off the window, in a corner of the screen.
    void moveAway()
    {
        XTestFakeMotionEvent (display, -1, 2, 2, CurrentTime);
        XFlush (display);
        pump (50);
    }

    // Keys as a user types them: lower-case letters, digits, '-' and named keys.
    void type (const std::string& text)
    {
        for (const char c : text)
            key ((KeySym) (unsigned char) c);
    }

    void key (KeySym symbol)
    {
        const auto code = XKeysymToKeycode (display, symbol);
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        XFlush (display);
        pump (40);
    }

    // Button 1 clicks; button 5 turns the wheel one notch down.
    void press (unsigned int button)
    {
        XTestFakeButtonEvent (display, button, True, CurrentTime);
        XTestFakeButtonEvent (display, button, False, CurrentTime);
        XFlush (display);
    }

    // The left button held down from the pointer's place along the path, and let go.
    void drag (std::initializer_list<std::pair<int, int>> path)
    {
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XFlush (display);
        pump (50);
        for (const auto& [x, y] : path)
            moveTo (x, y);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XFlush (display);
        pump (50);
    }

    const std::filesystem::path settings = std::filesystem::temp_directory_path() / ("braidwell-clap-window-" + std::to_string (getpid()));
    Display* display = nullptr;
    int originX = 0, originY = 0;
    ClapHost::Instance instance { builtPlugin() };
    const clap_plugin_gui* gui = nullptr;
};

TEST_F (ClapWindow, OpensAndClosesAgainAndAgainInTheHostsWindow)
{
    EXPECT_TRUE (gui->is_api_supported (instance.clap(), CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (gui->is_api_supported (instance.clap(), CLAP_WINDOW_API_X11, true)) << "embedded only";
    EXPECT_FALSE (gui->is_api_supported (instance.clap(), CLAP_WINDOW_API_WAYLAND, false));
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE (gui->get_preferred_api (instance.clap(), &api, &floating));
    EXPECT_STREQ (api, CLAP_WINDOW_API_X11);
    EXPECT_FALSE (floating);
    ASSERT_TRUE (instance.activate (48000.0, 256));

    long afterSecond = 0;
    std::vector<float> left (256, 0.1f), right (256, -0.1f);
    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE (round);
        std::uint32_t width = 0, height = 0;
        const Window parent = open (width, height);
        EXPECT_EQ (width, 946u);
        EXPECT_EQ (height, 808u);
        EXPECT_FALSE (gui->create (instance.clap(), CLAP_WINDOW_API_X11, false)) << "one window at a time";
        EXPECT_EQ (instance.timerCount(), 1u);
        EXPECT_EQ (instance.timerPeriod(), 16u);
        EXPECT_FALSE (gui->set_scale (instance.clap(), std::nan ("")));
        EXPECT_FALSE (gui->can_resize (instance.clap()));
        EXPECT_TRUE (gui->set_size (instance.clap(), width, height));
        EXPECT_FALSE (gui->set_size (instance.clap(), width + 10, height));

        for (int block = 0; block < 20; ++block)
            instance.process (left.data(), right.data(), 256);
        pump (100);
        const auto inside = children (parent);
        ASSERT_EQ (inside.size(), 1u) << "the plug-in's window inside the host's";
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, inside[0], &attributes);
        EXPECT_EQ ((std::uint32_t) attributes.width, width);
        EXPECT_EQ ((std::uint32_t) attributes.height, height);
        EXPECT_EQ (attributes.map_state, IsViewable);

        EXPECT_TRUE (gui->hide (instance.clap()));
        gui->destroy (instance.clap());
        EXPECT_EQ (instance.timerCount(), 0u) << "the timer goes with the window";
        EXPECT_TRUE (children (parent).empty()) << "nothing left in the host's window";
        XDestroyWindow (display, parent);
        if (round == 1)
            afterSecond = residentKilobytes();
    }
    // Six more rounds after the caches are warm: no window's worth of memory stays behind.
    EXPECT_LT (residentKilobytes() - afterSecond, 6 * 1024) << "kB";
}

// The wheel over the Low band's plot turns its threshold; with the thresholds linked the
// other bands follow. The host gets every change with the gestures around the user's,
// through the flush it was asked for; a host change while the window is open does not
// come back. The size button asks the host for the new size.
TEST_F (ClapWindow, UserChangesReachTheHost)
{
    std::uint32_t width = 0, height = 0;
    const Window parent = open (width, height);
    instance.takeOutput();
    const int requestsBefore = instance.flushRequests();

    const int lowPlot[] = { 100, 396 }; // the Low band's plot, away from its threshold line
    moveTo (lowPlot[0], lowPlot[1]);
    const auto sent = Clock::now();
    press (5);
    auto firstRequest = Clock::time_point {};
    for (int i = 0; i < 200 && firstRequest == Clock::time_point {}; ++i)
    {
        pump (1);
        if (instance.flushRequests() > requestsBefore)
            firstRequest = Clock::now();
    }
    ASSERT_NE (firstRequest, Clock::time_point {}) << "the host was never asked to flush";
    const auto latencyMs = std::chrono::duration<double, std::milli> (firstRequest - sent).count();
    RecordProperty ("wheel_to_flush_request_ms", std::to_string (latencyMs));
    std::printf ("wheel to flush request: %.1f ms at a %u ms timer\n", latencyMs, instance.timerPeriod());
    const double afterFirstTurn = instance.get ("thr1");
    press (5);
    EXPECT_TRUE (waitFor ([&] { return instance.get ("thr1") < afterFirstTurn; })) << "the second turn";
    // The linked bands follow with each notch.
    waitFor ([&] { return instance.get ("thr5") == instance.get ("thr1"); });

    instance.flush();
    const auto events = instance.takeOutput();
    std::map<clap_id, double> last;
    std::map<clap_id, int> begins, ends;
    for (const auto& e : events)
    {
        if (e.type == CLAP_EVENT_PARAM_VALUE)
            last[e.id] = e.value;
        else if (e.type == CLAP_EVENT_PARAM_GESTURE_BEGIN)
            ++begins[e.id];
        else
            ++ends[e.id];
    }
    const double low = instance.get ("thr1");
    EXPECT_LT (low, 0.0) << "the wheel turned the threshold down";
    for (const char* id : { "thr1", "thr2", "thr3", "thr4", "thr5" })
    {
        ASSERT_TRUE (last.count (ClapHost::idOf (id))) << id << " was not sent";
        EXPECT_EQ (last[ClapHost::idOf (id)], instance.get (id)) << id;
        EXPECT_NEAR (instance.get (id), low, 1.0e-4) << id << " follows through the link";
    }
    EXPECT_GE (begins[ClapHost::idOf ("thr1")], 1);
    EXPECT_EQ (begins[ClapHost::idOf ("thr1")], ends[ClapHost::idOf ("thr1")]) << "every gesture ends";

    instance.set ("ratio", 8.0);
    instance.flush();
    pump (100);
    instance.flush();
    for (const auto& e : instance.takeOutput())
        EXPECT_NE (e.id, ClapHost::idOf ("ratio")) << "the host's own change came back";

    // While the host processes, the changes leave with the next block instead.
    ASSERT_TRUE (instance.activate (48000.0, 256));
    const double beforeThirdTurn = instance.get ("thr1");
    press (5);
    EXPECT_TRUE (waitFor ([&] { return instance.get ("thr1") < beforeThirdTurn; })) << "turned further";
    std::vector<float> left (256, 0.1f), right (256, 0.1f);
    instance.process (left.data(), right.data(), 256);
    bool sentInProcess = false;
    for (const auto& e : instance.takeOutput())
        sentInProcess |= e.type == CLAP_EVENT_PARAM_VALUE && e.id == ClapHost::idOf ("thr1") && e.value == instance.get ("thr1");
    EXPECT_TRUE (sentInProcess);

    moveTo ((int) width - 28, 13); // the size button: 100 % to 85 %
    press (1);
    waitFor ([&] { return instance.requestedSize().first != 0; });
    std::uint32_t newWidth = 0, newHeight = 0;
    ASSERT_TRUE (gui->get_size (instance.clap(), &newWidth, &newHeight));
    EXPECT_NEAR (newWidth, 0.85 * width, 2.0);
    EXPECT_NEAR (newHeight, 0.85 * height, 2.0);
    EXPECT_EQ (instance.requestedSize(), std::make_pair (newWidth, newHeight));

    gui->destroy (instance.clap());
    XDestroyWindow (display, parent);
}

// A drag of Low's threshold with Link on, by a user's mouse: every band follows by the
// same offset, held to the range on the way up and placed back at its spacing on the way
// down, and the host gets each band's value inside that band's own gesture.
TEST_F (ClapWindow, ALinkedDragReachesTheHostForEveryBand)
{
    const char* const ids[] = { "thr1", "thr2", "thr3", "thr4", "thr5" };
    const double start[] = { -30, -20, -40, -10, -50 };
    for (int b = 0; b < 5; ++b)
        instance.set (ids[b], start[b]);
    instance.flush();
    ASSERT_EQ (instance.get ("link"), 1.0) << "Link is on in a new instance";

    std::uint32_t width = 0, height = 0;
    const Window parent = open (width, height);
    instance.takeOutput();
    // The graph's plot starts 312 px down the window, 3.7 px to 1 dB: Low's line at -30 dB
    // is at y = 423. Up to -10 dB (HiMid held at 0 dB), past the top (Low at 0 dB), then
    // down to -40 dB.
    moveTo (150, 427);
    drag ({ { 150, 400 }, { 150, 349 }, { 150, 276 }, { 150, 326 }, { 150, 460 } });
    const double expected[] = { -40, -30, -50, -20, -60 };
    EXPECT_TRUE (waitFor ([&] { return instance.get ("thr1") == expected[0]; })) << "Low is at " << instance.get ("thr1");

    instance.flush();
    const auto events = instance.takeOutput();
    for (int b = 0; b < 5; ++b)
    {
        const auto id = ClapHost::idOf (ids[b]);
        bool open = false, valueOutside = false;
        double last = std::nan ("");
        int gestures = 0;
        for (const auto& e : events)
        {
            if (e.id != id)
                continue;
            if (e.type == CLAP_EVENT_PARAM_GESTURE_BEGIN)
                open = true, ++gestures;
            else if (e.type == CLAP_EVENT_PARAM_GESTURE_END)
                open = false;
            else
                last = e.value, valueOutside |= ! open;
        }
        EXPECT_EQ (last, expected[b]) << ids[b] << ": what the host was sent last";
        EXPECT_EQ (instance.get (ids[b]), expected[b]) << ids[b];
        EXPECT_FALSE (valueOutside) << ids[b] << " changed outside its gesture";
        EXPECT_FALSE (open) << ids[b] << "'s gesture never ended";
        EXPECT_EQ (gestures, 1) << ids[b] << ": one gesture for the drag";
    }

    gui->destroy (instance.clap());
    XDestroyWindow (display, parent);
}

// What a user types reaches the window, wherever the pointer goes after the click: a
// preset's name in the strip's dialog, values typed into a knob's box (Return applies,
// Escape cancels), read back by the host.
TEST_F (ClapWindow, TypedKeysReachTheWindow)
{
    std::uint32_t width = 0, height = 0;
    const Window parent = open (width, height);
    const auto presets = settings / "Quillfen Audio" / "Braidwell" / "Presets";

    moveTo (284, 13); // Save
    press (1);
    pump (300);
    moveAway();
    type ("keys");
    key (XK_Return);
    EXPECT_TRUE (waitFor ([&] { return std::filesystem::exists (presets / "keys.bwpreset"); })) << "the typed name did not save the preset";

    const auto typeIntoRatio = [&] (const std::string& text, KeySym ending) {
        moveTo (270, 186); // the value under Ratio
        press (1);
        pump (40);
        press (1);
        pump (300);
        moveAway();
        type (text);
        key (ending);
        pump (200);
    };
    typeIntoRatio ("3", XK_Return);
    EXPECT_TRUE (waitFor ([&] { return instance.get ("ratio") == 3.0; })) << "ratio is " << instance.get ("ratio");
    typeIntoRatio ("6", XK_Escape);
    EXPECT_EQ (instance.get ("ratio"), 3.0) << "Escape cancels";

    gui->destroy (instance.clap());
    XDestroyWindow (display, parent);
}

// Mid/Side, a band's focus and each band's own ratio as a user sets them in the window:
// picked from the boxes' menus, Ratio Link clicked to Per band (every band starts at the
// shared ratio) and a band's ratio typed; the host reads them back, and so does the
// preset the strip's Save writes.
TEST_F (ClapWindow, StereoModesAndBandRatiosSetInTheWindowReachTheHostAndThePreset)
{
    instance.set ("ratio", 2.5);
    instance.flush();
    std::uint32_t width = 0, height = 0;
    const Window parent = open (width, height);
    const auto click = [&] (int x, int y, int settle) {
        moveTo (x, y);
        press (1);
        pump (settle);
    };
    // A box opens its menu under it; the item to pick is then clicked.
    const auto pick = [&] (const int box[2], const int item[2]) {
        click (box[0], box[1], 400);
        click (item[0], item[1], 200);
    };
    const int stereoBox[] = { 472, 112 }, midSide[] = { 472, 187 };
    const int loMidFocus[] = { 309, 575 }, side[] = { 309, 626 };
    pick (stereoBox, midSide);
    pick (loMidFocus, side);
    click (368, 112, 200); // Ratio Link: Shared to Per band
    moveTo (634, 723);     // HI MID's ratio value, right of its knob
    press (1);
    pump (40);
    press (1);
    pump (300);
    moveAway();
    type ("6.5");
    key (XK_Return);

    const std::map<std::string, double> expected { { "stereo", 2.0 }, { "focus1", 0.0 }, { "focus2", 2.0 }, { "ratiolink", 1.0 },
                                                   { "ratio", 2.5 },  { "ratio1", 2.5 }, { "ratio3", 2.5 }, { "ratio4", 6.5 } };
    EXPECT_TRUE (waitFor ([&] { return instance.get ("ratio4") == 6.5; })) << "ratio4 is " << instance.get ("ratio4");
    for (const auto& [id, value] : expected)
        EXPECT_EQ (instance.get (id), value) << id;

    click (284, 13, 300); // Save
    moveAway();
    type ("modes");
    key (XK_Return);
    const auto preset = settings / "Quillfen Audio" / "Braidwell" / "Presets" / "modes.bwpreset";
    ASSERT_TRUE (waitFor ([&] { return std::filesystem::exists (preset) && std::filesystem::file_size (preset) > 0; })) << "not saved";
    std::ifstream file (preset);
    const std::string text ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    for (const auto& [id, value] : expected)
    {
        const auto at = text.find ("<PARAM id=\"" + id + "\" value=\"");
        ASSERT_NE (at, std::string::npos) << id;
        EXPECT_EQ (std::strtod (text.c_str() + text.find ("value=\"", at) + 7, nullptr), value) << id;
    }

    gui->destroy (instance.clap());
    XDestroyWindow (display, parent);
}

// A host processes on an audio thread of its own while the user works in the window and
// the host saves and loads the state on its main thread: the window's changes leave with
// the audio thread's blocks, a loaded state's values hold, nothing breaks.
TEST_F (ClapWindow, WorksWhileTheHostProcessesOnItsOwnThread)
{
    ClapHost::Instance other (builtPlugin());
    other.set ("link", 0.0);
    other.set ("thr1", -42.0);
    other.flush();
    const auto otherState = other.save();

    ASSERT_TRUE (instance.activate (48000.0, 256));
    std::atomic<bool> running { true };
    std::atomic<long> blocks { 0 };
    std::thread audio ([&] {
        std::vector<float> left (256), right (256);
        double phase = 0.0;
        while (running)
        {
            for (size_t i = 0; i < left.size(); ++i)
                left[i] = right[i] = 0.3f * (float) std::sin (phase += 0.05);
            instance.process (left.data(), right.data(), 256);
            ++blocks;
            // About the period of 256 samples at 48 kHz.
            std::this_thread::sleep_for (std::chrono::microseconds (5333));
        }
    });

    std::uint32_t width = 0, height = 0;
    const Window parent = open (width, height);
    moveTo (100, 396);
    for (int turn = 0; turn < 5; ++turn)
    {
        press (5);
        pump (60);
    }
    // The changes leave with the audio thread's next blocks.
    double lastLow = std::nan ("");
    waitFor ([&] {
        for (const auto& e : instance.takeOutput())
            if (e.type == CLAP_EVENT_PARAM_VALUE && e.id == ClapHost::idOf ("thr1"))
                lastLow = e.value;
        return lastLow < 0.0 && lastLow == instance.get ("thr1");
    });
    const auto saved = instance.save();
    EXPECT_LT (lastLow, 0.0) << "the wheel's changes reached the host from the audio thread";
    EXPECT_EQ (lastLow, instance.get ("thr1"));

    ASSERT_TRUE (instance.load (otherState));
    pump (200);
    EXPECT_EQ (instance.get ("thr1"), -42.0);
    EXPECT_EQ (instance.get ("link"), 0.0);
    ASSERT_TRUE (instance.load (saved));
    pump (200);
    EXPECT_EQ (instance.get ("thr1"), lastLow);

    gui->destroy (instance.clap());
    running = false;
    audio.join();
    EXPECT_GT (blocks.load(), 50);
    XDestroyWindow (display, parent);
}
} // namespace

// Match as a user works it: switched on in the window, then Bypass clicked while the host
// plays; the bypassed input is heard at the processed sound's loudness (short-term, within
// 0.5 LU), where without Match it is heard at its own.
TEST_F (ClapWindow, MatchThenBypassPlaysTheInputAtTheProcessedLoudness)
{
    // Every band compressing hard in place of the dry sound: the processed sound is about
    // 6 LU quieter than the input.
    for (const auto& [id, value] : { std::pair { "link", 0.0 }, { "ratio", 6.0 }, { "thr1", -30.0 }, { "thr2", -30.0 }, { "thr3", -30.0 },
                                     { "thr4", -30.0 }, { "thr5", -30.0 }, { "lvl1", 0.0 }, { "lvl2", 0.0 }, { "lvl3", 0.0 }, { "lvl4", 0.0 },
                                     { "lvl5", 0.0 }, { "dry", -40.0 } })
        instance.set (id, value);
    instance.flush();
    ASSERT_TRUE (instance.activate (48000.0, 256));

    std::uint32_t width = 0, height = 0;
    const Window parent = open (width, height);
    ASSERT_EQ (height, 808u);
    const int match[] = { 47, 26 + 726 + 17 }, bypass[] = { 780, 48 }; // in the listening row; top right

    // Music-like: a bass, a mid tone and noise, louder and quieter by turns.
    std::uint32_t seed = 7;
    double t = 0.0;
    LoudnessMeter output;
    output.prepare (48000.0, 2);
    std::vector<float> left (256), right (256);
    const auto play = [&] (double seconds) {
        for (int block = 0; block < (int) (seconds * 48000.0 / 256.0); ++block)
        {
            for (size_t i = 0; i < left.size(); ++i, t += 1.0 / 48000.0)
            {
                seed = seed * 1664525u + 1013904223u;
                const double level = std::fmod (t, 2.0) < 1.0 ? 0.5 : 0.3;
                left[i] = right[i] = (float) (level * (0.6 * std::sin (2 * M_PI * 80 * t) + 0.3 * std::sin (2 * M_PI * 900 * t)
                                                       + 0.2 * ((seed >> 8) / 16777216.0 - 0.5)));
            }
            instance.process (left.data(), right.data(), 256);
            const float* out[] = { left.data(), right.data() };
            output.add (out, 256);
            if (block % 16 == 0)
                pump (1);
        }
        return output.shortTermLufs().value_or (-999.0);
    };

    moveTo (match[0], match[1]);
    press (1);
    pump (200);
    const double processed = play (10.0);

    moveTo (bypass[0], bypass[1]);
    press (1);
    EXPECT_TRUE (waitFor ([&] { return instance.get ("bypass") >= 0.5; })) << "Bypass was clicked";
    const double matched = play (6.0);
    EXPECT_NEAR (matched, processed, 0.5) << "bypassed at the processed loudness";

    // Match off (clicked again): the input at its own loudness, far from the processed.
    moveTo (match[0], match[1]);
    press (1);
    pump (200);
    const double plain = play (6.0);
    std::printf ("processed %.2f, bypassed with Match %.2f, without %.2f LUFS\n", processed, matched, plain);
    EXPECT_GT (std::abs (plain - processed), 1.0) << "the settings change the loudness, so the test could tell";

    gui->destroy (instance.clap());
    XDestroyWindow (display, parent);
}

// Delta clicked in the window, as a user does, then heard through the host: what the
// compressors take away. Two more instances of the plug-in in the same host give the
// plain output and the uncompressed parallel sum (thresholds at the top), and the output
// less the delta is that sum.
TEST_F (ClapWindow, DeltaClickedInTheWindowIsWhatTheCompressorsTakeAway)
{
    ClapHost::Instance plain (builtPlugin()), uncompressed (builtPlugin());
    const std::pair<const char*, double> compressing[] = { { "link", 0.0 }, { "ratio", 6.0 }, { "thr1", -30.0 }, { "thr2", -30.0 },
                                                        { "thr3", -30.0 }, { "thr4", -30.0 }, { "thr5", -30.0 }, { "lvl1", 0.0 },
                                                        { "lvl2", 2.0 }, { "lvl3", -3.0 }, { "lvl4", 0.0 }, { "lvl5", 1.0 }, { "dry", -10.0 } };
    for (auto* each : { &instance, &plain, &uncompressed })
    {
        for (const auto& [id, value] : compressing)
            each->set (id, value);
        each->flush();
    }
    for (const char* id : { "thr1", "thr2", "thr3", "thr4", "thr5" })
        uncompressed.set (id, 0.0);
    uncompressed.flush();

    std::uint32_t width = 0, height = 0;
    const Window parent = open (width, height);
    moveTo (47, 26 + 726 + 39); // DELTA, in the listening row
    press (1);
    pump (200);
    for (auto* each : { &instance, &plain, &uncompressed })
        ASSERT_TRUE (each->activate (48000.0, 256));

    double worst = 0.0, loudest = 0.0, t = 0.0;
    std::vector<float> input (256), delta (256), right (256), out (256), sum (256);
    for (int block = 0; block < 2 * 48000 / 256; ++block)
    {
        for (auto& x : input)
        {
            x = (float) (0.5 * std::sin (2 * M_PI * 90 * t) + 0.2 * std::sin (2 * M_PI * 2500 * t));
            t += 1.0 / 48000.0;
        }
        delta = right = input;
        instance.process (delta.data(), right.data(), 256);
        out = right = input;
        plain.process (out.data(), right.data(), 256);
        sum = right = input;
        uncompressed.process (sum.data(), right.data(), 256);
        for (size_t i = 0; i < input.size(); ++i)
        {
            worst = std::max (worst, (double) std::abs (out[i] - delta[i] - sum[i]));
            loudest = std::max (loudest, (double) std::abs (delta[i]));
        }
        if (block % 16 == 0)
            pump (1);
    }
    EXPECT_GT (loudest, 0.01) << "the delta is heard";
    EXPECT_LT (worst, 2.0e-6) << "output less delta is the uncompressed parallel sum";

    gui->destroy (instance.clap());
    XDestroyWindow (display, parent);
}
