#pragma once

#include "RenderStats.h"

#include <juce_core/juce_core.h>

// The few lines printed after a render: what was written and how hard each band worked.
class RenderSummary
{
public:
    // output: the path written, or "standard output".
    static juce::String format (const RenderStats& stats, const juce::String& output);
};
