// JUCE declares its X11 display and symbols only with the X headers in; this source alone
// takes them (no precompiled header, not merged with the others).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "X11Errors.h"

#include <cstdlib>
#include <iterator>

namespace x11
{
namespace
{
int depth = 0;
XErrorHandler hostHandler = nullptr;

::Display* juceDisplay() noexcept
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

int onError (::Display* display, XErrorEvent* error)
{
    if (display != juceDisplay())
        return hostHandler (display, error);
    return 0;
}
} // namespace

// JUCE's connection is opened here if it is not yet, as the window would open it: with no
// X server there is nothing to trap.
ErrorTrap::ErrorTrap() : active (juce::XWindowSystem::getInstance()->getDisplay() != nullptr)
{
    if (active && depth++ == 0)
        hostHandler = juce::X11Symbols::getInstance()->xSetErrorHandler (onError);
}

ErrorTrap::~ErrorTrap()
{
    if (! active || --depth > 0)
        return;
    auto& x = *juce::X11Symbols::getInstance();
    if (auto* display = juceDisplay())
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        if (NextRequest (display) - 1 > LastKnownRequestProcessed (display))
            x.xSync (display, False);
    }
    // A handler installed over ours meanwhile stays (it may pass errors on to ours, which
    // passes the host's on to the host).
    const auto current = x.xSetErrorHandler (hostHandler);
    if (current != onError)
        x.xSetErrorHandler (current);
}

bool exists (void* window)
{
    auto* display = juceDisplay();
    if (window == nullptr || display == nullptr)
        return false;
    const ErrorTrap trap;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes {};
    return juce::X11Symbols::getInstance()->xGetWindowAttributes (display, (::Window) reinterpret_cast<juce::pointer_sized_uint> (window),
                                                                  &attributes)
        != 0;
}

void internAtomsBeforeJuceConnects()
{
    auto& x = *juce::X11Symbols::getInstance();
    if (juce::XWindowSystem::getInstanceWithoutCreating() != nullptr || ! x.loadAllSymbols())
        return;
    // The server JUCE will connect to.
    const char* name = std::getenv ("DISPLAY");
    auto* display = x.xOpenDisplay (name != nullptr && *name != '\0' ? name : ":0.0");
    if (display == nullptr)
        return;
    for (const char* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
                              "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        x.xInternAtom (display, atom, False);
    x.xCloseDisplay (display);
}
} // namespace x11
