#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <string>

// A plug-in's window on a bare X server, as a host without a toolkit meets one: no window
// manager, no atom interned but the predefined ones, and Xlib's own error handler in
// place, which ends the process at the first X error. What the LV2 and CLAP tests share.
namespace baredisplay
{
enum class Parent
{
    kept,           // the host's window outlives the plug-in's
    destroyedFirst, // the host destroys its window while the plug-in's is open, then closes it
    goneBeforehand, // the host hands a window it has destroyed already
};

struct Case
{
    const char* name;
    Parent parent;
    bool hostHandler; // the host has an error handler of its own, which must stay
};

inline constexpr Case kCases[] = {
    { "Opens", Parent::kept, false },
    { "OutlivesItsParent", Parent::destroyedFirst, false },
    { "RefusesAParentAlreadyGone", Parent::goneBeforehand, false },
    { "LeavesTheHostsErrorHandler", Parent::destroyedFirst, true },
};

inline std::string nameOf (const Case& c) { return c.name; }

// The host's error handler: counts its own errors.
inline int hostErrors = 0;
inline int countHostError (Display*, XErrorEvent*)
{
    ++hostErrors;
    return 0;
}

// Whether nothing but the predefined atoms has been interned on the server.
inline bool isFresh (Display* display) { return XInternAtom (display, "WM_PROTOCOLS", True) == None; }

// Whether the plug-in's window inside parent says which window-manager protocols it
// follows, as JUCE makes every window say: the atoms it names existed.
inline bool childNamesItsProtocols (Display* display, Window parent)
{
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, parent, &root, &up, &children, &count) == 0 || count != 1)
        return false;
    const Window child = children[0];
    XFree (children);
    Atom* protocols = nullptr;
    int numProtocols = 0;
    const bool named = XGetWMProtocols (display, child, &protocols, &numProtocols) != 0 && numProtocols > 0;
    if (protocols != nullptr)
        XFree (protocols);
    return named;
}

// After the plug-in's window has gone: the host's own error handler is still the one in
// place, and an error of the host's own (destroying the parent a second time) reaches it.
inline void expectTheHostsHandlerStays (Display* display, Window parent)
{
    EXPECT_EQ (XSetErrorHandler (countHostError), countHostError) << "the host's handler was replaced";
    const int before = hostErrors;
    XDestroyWindow (display, parent); // gone: the host's own error
    XSync (display, False);
    EXPECT_EQ (hostErrors, before + 1) << "the host's error went elsewhere";
}
} // namespace baredisplay
