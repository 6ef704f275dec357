#pragma once

#include "Failure.h"

#include <optional>

class MultibandProcessor;

// Saved plug-in states on disk: the exact bytes a host stores for the processor.
class StateFile
{
public:
    // The processor quietly ignores data it cannot use, as a host expects; the renderer
    // must say so instead, so the data goes through the reader that reports acceptance.
    static std::optional<Failure> load (const juce::File& file, MultibandProcessor& processor);

    static std::optional<Failure> save (const juce::File& file, MultibandProcessor& processor);
};
