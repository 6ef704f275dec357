#pragma once

#include "Failure.h"

#include <optional>

// Writes a file through a temporary file in the same folder and renames it into place
// only once every byte is on disk, so a failure leaves any existing file untouched.
class AtomicFileWriter
{
public:
    static std::optional<Failure> write (const juce::File& target, const void* data, size_t size);
    static std::optional<Failure> write (const juce::File& target, const juce::MemoryBlock& bytes);
    static std::optional<Failure> write (const juce::File& target, const juce::String& text);
};
