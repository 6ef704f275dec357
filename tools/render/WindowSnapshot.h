#pragma once

#include "Failure.h"

#include "MultibandProcessor.h"

#include <optional>

// Paints the plug-in window at 100 % as it stands after a render: the spectrum of the end
// of the file, the band levels, the gain reduction and the output meter.
class WindowSnapshot
{
public:
    static std::optional<Failure> write (MultibandProcessor& processor, const juce::File& png);
};
