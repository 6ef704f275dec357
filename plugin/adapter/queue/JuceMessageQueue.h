#pragma once

#include <vector>

// The steps of JUCE's Linux message loop that code running JUCE inside a host JUCE does
// not wrap must take itself: our LV2 and CLAP entries, and the tests that stand in for a
// host. JUCE keeps them internal; this is the one place that reaches them.
namespace juceloop
{
// Delivers the next waiting message or file-descriptor event; false when none was waiting.
// Call it on the message thread only, never from two threads at once.
bool dispatchNextMessage();

// The file descriptors JUCE watches (the X connection among them), and running the
// callback JUCE registered for one of them. Message thread only.
std::vector<int> watchedFileDescriptors();
void runCallbackFor (int fileDescriptor);
} // namespace juceloop
