#pragma once

#include "Failure.h"

#include <functional>
#include <optional>

class MultibandProcessor;

// Paints the plug-in window for a processor as PNG bytes: at scalePercent, the whole window
// with its strip; at 0, the plug-in's editor alone at 100 %. The executable supplies it, so
// the renderer's own code links no window; without one, --snapshot is refused.
using WindowPainter = std::function<std::optional<Failure> (MultibandProcessor&, int scalePercent, juce::MemoryBlock& png)>;
