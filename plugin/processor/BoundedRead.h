#pragma once

#include <juce_core/juce_core.h>

// Reads a whole file that should be small: a state, a preset, an automation list. A device
// or a pipe reports no size, so the limit holds for what is read rather than for what the
// file system reports: /dev/zero given as a state ends as "too large" instead of filling
// memory. Any thread; blocks while a pipe has nothing to give.
namespace boundedread
{
// On failure the message says why, without the file's name ("is larger than 1 MB",
// "no such file", "cannot read: Permission denied"); bytes are then left empty.
juce::Result read (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes);

// "1 MB", "64 KB" or "512 bytes", for the messages.
juce::String describeSize (size_t bytes);
} // namespace boundedread
