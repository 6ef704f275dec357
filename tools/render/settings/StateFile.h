#pragma once

#include "Failure.h"

#include <optional>

class MultibandProcessor;

// Saved plug-in states on disk: the exact bytes a host stores for the processor.
class StateFile
{
public:
    // A state is a few kilobytes; a file far larger, a device or a pipe that never ends,
    // is not one.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // The processor quietly passes over data it cannot use, as a host expects; the
    // renderer must say so instead, naming the parameter whose value is no number or out
    // of range, so the data goes through the reader that reports acceptance.
    static std::optional<Failure> load (const juce::File& file, MultibandProcessor& processor);

    // The processor's state as a host would store it.
    static juce::MemoryBlock encode (MultibandProcessor& processor);
};
