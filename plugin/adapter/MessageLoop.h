#pragma once

#include <juce_events/juce_events.h>

// JUCE's message loop inside a host that is not one of JUCE's wrappers (our LV2 and CLAP
// entries, on Linux). While no window is open it runs on a thread of its own, so the
// processor's timers and async updates run; while a window is open the host's UI thread
// is the message thread and the host drives it (LV2's idle call, CLAP's timer).
namespace messageloop
{
class LoopThread;

// Held by every plug-in instance: JUCE initialised and the loop running.
class Instance
{
public:
    Instance();
    ~Instance();

private:
    juce::ScopedJuceInitialiser_GUI juce;
    juce::SharedResourcePointer<LoopThread> thread;

    JUCE_DECLARE_NON_COPYABLE (Instance)
};

// Held by every open window: the calling thread becomes the message thread until the
// last window closes. Create and use it on the host's UI thread.
class HostDriven
{
public:
    HostDriven();
    ~HostDriven();

    // Delivers every message and X event waiting. The host calls it often (every 30 ms
    // or so) on its UI thread.
    void dispatchPending();

private:
    struct Handover;
    juce::SharedResourcePointer<Handover> handover;

    JUCE_DECLARE_NON_COPYABLE (HostDriven)
};
} // namespace messageloop
