#pragma once

#include "Failure.h"

#include "MultibandProcessor.h"

#include <optional>

// Paints the plug-in window as it stands after a render: the spectrum of the end of the
// file, the band levels, the gain reduction and the output meter. At a scale in percent the
// whole window with its strip; at 0 the plug-in's editor alone at 100 %.
class WindowSnapshot
{
public:
    // The picture as PNG bytes, or why there are none. Message thread.
    static std::optional<Failure> paint (MultibandProcessor& processor, int scalePercent, juce::MemoryBlock& png);
};
