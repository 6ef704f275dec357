#pragma once

#include <juce_core/juce_core.h>

// Reads a whole file that should be small: a state, a preset, an automation list, a
// settings file. Any thread.
namespace qf::boundedread
{
// A file, device or pipe named on a command line. A device or a pipe reports no size, so
// the limit holds for what is read rather than for what the file system reports:
// /dev/zero given as a state ends as "too large" instead of filling memory. Blocks while a
// pipe has nothing to give. On failure the message says why, without the file's name ("is
// larger than 1 MB", "no such file", "cannot read: Permission denied"); bytes are then
// left empty.
juce::Result read (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes);

// A file the program finds by itself (a preset, the window size, the settings): only a
// regular file, judged on what was opened, so a FIFO or a device put in its place, or
// swapped in after a look, is refused at once ("is not a regular file") instead of
// blocking the window or the host; and one larger than the limit is refused unread.
juce::Result readRegular (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes);

// "1 MB", "64 KB" or "512 bytes", for the messages.
juce::String describeSize (size_t bytes);
} // namespace qf::boundedread
