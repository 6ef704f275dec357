// The window as an LV2 X11 UI on a bare X server (see BareDisplay.h), in our lilv host.
// Each case runs alone on a server of its own (tests/host/on_bare_displays.sh).
// GoogleTest before Xlib, which defines None.
#include <gtest/gtest.h>

#include "BareDisplay.h"
#include "LilvHost.h"

#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <thread>

namespace bare_display_test
{
using namespace baredisplay;

class Lv2BareDisplay : public ::testing::TestWithParam<Case>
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

        const LilvUIs* uis = lilv_plugin_get_uis (host.plugin());
        ASSERT_EQ (lilv_uis_size (uis), 1u);
        const LilvUI* ui = lilv_uis_get (uis, lilv_uis_begin (uis));
        char* binary = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_binary_uri (ui)), nullptr);
        library = dlopen (binary, RTLD_NOW | RTLD_LOCAL);
        lilv_free (binary);
        ASSERT_NE (library, nullptr) << dlerror();
        const auto descriptorOf = reinterpret_cast<LV2UI_DescriptorFunction> (dlsym (library, "lv2ui_descriptor"));
        ASSERT_NE (descriptorOf, nullptr);
        descriptor = descriptorOf (0);
        ASSERT_NE (descriptor, nullptr);
        idle = static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));
        ASSERT_NE (idle, nullptr);
    }

    void TearDown() override
    {
        if (library != nullptr)
            dlclose (library);
        if (display != nullptr)
            XCloseDisplay (display);
        std::filesystem::remove_all (settings);
    }

    LV2UI_Handle open (Window parent)
    {
        const LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*> (parent) };
        const LV2_Feature instanceFeature { LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle (instance.lilv()) };
        const LV2_Feature* features[] = { &parentFeature, &instanceFeature, host.features()[0], nullptr };
        LV2UI_Widget widget = nullptr;
        const auto write = [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {};
        auto* handle = descriptor->instantiate (descriptor, host.uri().c_str(), "", write, nullptr, &widget, features);
        EXPECT_EQ (handle != nullptr, widget != nullptr);
        return handle;
    }

    // Idle calls at a host's rate: about 30 a second.
    void pump (LV2UI_Handle handle, int milliseconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
        while (std::chrono::steady_clock::now() < until)
        {
            idle->idle (handle);
            std::this_thread::sleep_for (std::chrono::milliseconds (30));
        }
    }

    const std::filesystem::path settings = std::filesystem::temp_directory_path() / ("braidwell-lv2-bare-" + std::to_string (getpid()));
    Display* display = nullptr;
    LilvHost host;
    LilvHost::Instance instance { host, 48000.0 };
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    const LV2UI_Idle_Interface* idle = nullptr;
};

// The plug-in's UI opens, shows and closes; the host lives on, its own error handler (if
// any) still in place and still told of its own errors. A parent already gone gets no UI.
TEST_P (Lv2BareDisplay, Window)
{
    const auto& c = GetParam();
    if (c.hostHandler)
        XSetErrorHandler (countHostError);
    const Window parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 946, 808, 0, 0, 0);
    XMapWindow (display, parent);
    if (c.parent == Parent::goneBeforehand)
        XDestroyWindow (display, parent);
    XSync (display, False);

    LV2UI_Handle handle = open (parent);
    ASSERT_EQ (handle != nullptr, c.parent != Parent::goneBeforehand);
    if (handle != nullptr)
    {
        pump (handle, 300);
        EXPECT_TRUE (childNamesItsProtocols (display, parent));
        if (c.parent == Parent::destroyedFirst)
        {
            XDestroyWindow (display, parent);
            XSync (display, False);
            pump (handle, 1500); // past the window's once-a-second size hints
        }
        descriptor->cleanup (handle);
    }
    if (c.parent == Parent::kept)
        XDestroyWindow (display, parent);
    XSync (display, False);

    if (c.hostHandler)
        expectTheHostsHandlerStays (display, parent);
}

INSTANTIATE_TEST_SUITE_P (Parents, Lv2BareDisplay, ::testing::ValuesIn (kCases), [] (const auto& testCase) { return nameOf (testCase.param); });
} // namespace bare_display_test
