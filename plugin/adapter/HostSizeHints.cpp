// JUCE declares its X11 display and symbols only with the X headers in; this source alone
// takes them (no precompiled header, not merged with the others).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "HostSizeHints.h"

void publishFixedSize (void* nativeWindow, int width, int height)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (nativeWindow == nullptr || windowSystem == nullptr || windowSystem->getDisplay() == nullptr || width <= 0 || height <= 0)
        return;
    auto& x11 = *juce::X11Symbols::getInstance();
    auto* hints = x11.xAllocSizeHints();
    if (hints == nullptr)
        return;
    // The base size only: GTK 2 hosts (through suil) keep a minimum or maximum once read and
    // would hold the window to it after the next change of size.
    hints->flags = USSize | PBaseSize;
    hints->width = hints->base_width = width;
    hints->height = hints->base_height = height;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        x11.xSetWMNormalHints (windowSystem->getDisplay(), (::Window) reinterpret_cast<juce::pointer_sized_uint> (nativeWindow), hints);
        x11.xFlush (windowSystem->getDisplay());
    }
    x11.xFree (hints);
}
