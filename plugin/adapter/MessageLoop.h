#pragma once

#include <juce_events/juce_events.h>

#include <memory>

// JUCE's message loop inside a host that is not one of JUCE's wrappers (our LV2 and CLAP
// entries, on Linux). While no window is open it runs on a thread of its own, so the
// processor's timers and async updates run; while a window is open the host's UI thread
// is the message thread and the host drives it (LV2's idle call, CLAP's timer).
namespace messageloop
{
class LoopThread;

// Whether the calling thread is JUCE's message thread (the loop's thread, or the host's UI
// thread while a window is open). Any thread, the audio thread included: no lock, no
// thread-local storage (the first use of which on a thread allocates).
bool isMessageThread() noexcept;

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
// Deletes what JUCE's message thread may be using (a processor and its timers) while that
// thread waits: a host destroys an instance on its main thread, which is not the message
// thread while no window is open, and a timer of the processor's could be running.
struct DeleteWhileLoopWaits
{
    template <typename T>
    void operator() (T* object) const
    {
        const juce::MessageManagerLock loopWaits;
        delete object;
    }
};

// An object the message thread may be using, held by a plug-in instance.
template <typename T>
using Owned = std::unique_ptr<T, DeleteWhileLoopWaits>;
} // namespace messageloop
