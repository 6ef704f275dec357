#include "JuceMessageQueue.h"

#include <juce_events/juce_events.h>

// JUCE has no public call that delivers one message of its Linux queue and returns
// (MessageManager::runDispatchLoopUntil needs JUCE_MODAL_LOOPS_PERMITTED, which the plug-in
// builds leave off), nor one that runs its file descriptors' callbacks. Its own plug-in
// wrappers use the internal ones below, which JUCE 8 moved:
//   JUCE 7.0: juce::dispatchNextMessageOnSystemQueue, juce_events/native/juce_linux_EventLoopInternal.h
//   JUCE 8.0: juce::detail::dispatchNextMessageOnSystemQueue, juce_events/native/juce_EventLoopInternal_linux.h
// Checked with 7.0.5 (Debian 12) and 8.0.6 (Debian 13); another major version gets an error
// here rather than a guess.
#if JUCE_MAJOR_VERSION == 8
    #include <juce_events/native/juce_EventLoopInternal_linux.h>

namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
bool dispatchOne() { return juce::detail::dispatchNextMessageOnSystemQueue (true); }
} // namespace
#elif JUCE_MAJOR_VERSION == 7
    #include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
bool dispatchOne() { return juce::dispatchNextMessageOnSystemQueue (true); }
} // namespace
#else
    #error "JUCE's internal message loop calls are known for JUCE 7 and 8 only: see the comment above"
#endif

namespace juceloop
{
bool dispatchNextMessage() { return dispatchOne(); }

std::vector<int> watchedFileDescriptors() { return juce::LinuxEventLoopInternal::getRegisteredFds(); }

void runCallbackFor (int fileDescriptor) { juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fileDescriptor); }
} // namespace juceloop
