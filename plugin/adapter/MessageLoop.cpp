#include "MessageLoop.h"

#include "JuceMessageQueue.h"
#include "X11Errors.h"

#include <atomic>
#include <thread>

namespace messageloop
{
namespace
{
// JUCE keeps the message thread behind a mutex; this copy is for the audio thread.
std::atomic<std::thread::id> messageThread {};

void becomeMessageThread()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    messageThread.store (std::this_thread::get_id());
}
} // namespace

bool isMessageThread() noexcept { return messageThread.load() == std::this_thread::get_id(); }

class LoopThread : private juce::Thread
{
public:
    LoopThread() : juce::Thread ("QF Braidwell messages") { start(); }
    ~LoopThread() override { stop(); }

    void start()
    {
        started.reset();
        startThread (Priority::high);
        // The processor's timers need a message thread as soon as the constructor returns.
        started.wait (10000);
    }

    void stop()
    {
        signalThreadShouldExit();
        stopThread (-1);
    }

private:
    void run() override
    {
        becomeMessageThread();
        started.signal();
        while (! threadShouldExit())
            if (! juceloop::dispatchNextMessage())
                juce::Thread::sleep (1);
    }

    juce::WaitableEvent started;
};

Instance::Instance() = default;
Instance::~Instance() = default;

// The first window stops the loop's thread and makes the host's UI thread the message
// thread; the last one to close starts the thread again.
struct HostDriven::Handover
{
    Handover()
    {
        thread->stop();
        becomeMessageThread();
    }

    ~Handover() { thread->start(); }

    juce::SharedResourcePointer<LoopThread> thread;
};

HostDriven::HostDriven() = default;
HostDriven::~HostDriven() = default;

void HostDriven::dispatchPending()
{
    // JUCE reads the X connection and draws from here.
    const x11::ErrorTrap trap;
    becomeMessageThread();
    while (juceloop::dispatchNextMessage())
    {
    }
    // An X call that waits for the server's reply reads every event that came before it
    // into Xlib's own queue, where polling the connection no longer sees them: a click
    // could wait there for the next unrelated event. Each callback runs once anyway; each
    // does nothing when there is nothing to do.
    for (const auto fd : juceloop::watchedFileDescriptors())
        juceloop::runCallbackFor (fd);
}
} // namespace messageloop
