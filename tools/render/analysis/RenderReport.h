#pragma once

#include "RenderStats.h"

#include <juce_core/juce_core.h>

// The --report file: loudness and peaks of input and output, each band's largest and mean
// gain reduction, the samples clipped at an integer output's full scale, and the file's
// shape, as JSON. Values with no meaning (the loudness of silence) are null.
class RenderReport
{
public:
    static juce::String toJson (const RenderStats& stats);
};
