// The window through clap.gui on a bare X server (see BareDisplay.h). Each case runs
// alone on a server of its own (tests/host/on_bare_displays.sh).
// GoogleTest before Xlib, which defines None.
#include <gtest/gtest.h>

#include "BareDisplay.h"
#include "ClapHost.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace bare_display_test
{
using namespace baredisplay;

class ClapBareDisplay : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        std::filesystem::remove_all (settings);
        std::filesystem::create_directories (settings);
        setenv ("XDG_CONFIG_HOME", settings.c_str(), 1);
        display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr) << "no X display";
        ASSERT_TRUE (isFresh (display)) << "the server must be fresh";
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

    void pump (int milliseconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
        while (std::chrono::steady_clock::now() < until)
        {
            instance.runTimers();
            std::this_thread::sleep_for (std::chrono::milliseconds (instance.timerPeriod()));
        }
    }

    const std::filesystem::path settings = std::filesystem::temp_directory_path() / ("braidwell-clap-bare-" + std::to_string (getpid()));
    Display* display = nullptr;
    ClapHost::Instance instance { builtPlugin() };
    const clap_plugin_gui* gui = nullptr;
};

// The plug-in opens its window, shows it and closes it; the host lives on, its own error
// handler (if any) still in place and still told of its own errors.
TEST_P (ClapBareDisplay, Window)
{
    const auto& c = GetParam();
    if (c.hostHandler)
        XSetErrorHandler (countHostError);
    ASSERT_TRUE (gui->create (instance.clap(), CLAP_WINDOW_API_X11, false));
    std::uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (instance.clap(), &width, &height));
    const Window parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, width, height, 0, 0, 0);
    XMapWindow (display, parent);
    if (c.parent == Parent::goneBeforehand)
        XDestroyWindow (display, parent);
    XSync (display, False);

    clap_window window { CLAP_WINDOW_API_X11, {} };
    window.x11 = parent;
    const bool placed = gui->set_parent (instance.clap(), &window);
    ASSERT_EQ (placed, c.parent != Parent::goneBeforehand);
    if (placed)
    {
        EXPECT_TRUE (gui->show (instance.clap()));
        pump (300);
        EXPECT_TRUE (childNamesItsProtocols (display, parent));
    }
    if (c.parent == Parent::destroyedFirst)
    {
        XDestroyWindow (display, parent);
        XSync (display, False);
        pump (1500); // past the window's once-a-second size hints
        gui->hide (instance.clap());
    }
    gui->destroy (instance.clap());
    pump (100);
    if (c.parent == Parent::kept)
        XDestroyWindow (display, parent);
    XSync (display, False);

    if (c.hostHandler)
        expectTheHostsHandlerStays (display, parent);
}

INSTANTIATE_TEST_SUITE_P (Parents, ClapBareDisplay, ::testing::ValuesIn (kCases), [] (const auto& testCase) { return nameOf (testCase.param); });
} // namespace bare_display_test
