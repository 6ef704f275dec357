#pragma once

#include "EmbeddedWindow.h"
#include "MessageLoop.h"

#include <clap/ext/gui.h>
#include <clap/ext/timer-support.h>

// The plug-in's window through clap.gui, embedded in the host's X11 window. While it is
// open the host's main thread is JUCE's message thread, driven by a host timer; its size
// is the one chosen in the window (75 to 200 %), which the host is asked to follow.
class ClapWindow
{
public:
    // How often the host's timer runs JUCE's message loop: about 60 times a second.
    static constexpr std::uint32_t kTimerPeriodMs = 16;

    ClapWindow (juce::AudioProcessor& processor, const clap_host* host);
    ~ClapWindow();

    // False when the host cannot drive the window: no timer support.
    static bool hostCanDrive (const clap_host* host);

    bool setParent (const clap_window& parent);
    bool show (bool visible);
    bool setScale (double scale);
    void size (std::uint32_t& width, std::uint32_t& height) const;
    // The host may only confirm the size the window has.
    bool acceptsSize (std::uint32_t width, std::uint32_t height) const;
    void timer (clap_id id);

private:
    const clap_host* host;
    const clap_host_gui* hostGui;
    const clap_host_timer_support* hostTimer;
    clap_id timerId = CLAP_INVALID_ID;
    messageloop::HostDriven messageLoop;
    EmbeddedWindow window;
};
