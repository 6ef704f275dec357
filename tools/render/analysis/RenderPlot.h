#pragma once

#include "LevelTimeline.h"

#include <juce_graphics/juce_graphics.h>


// The --plot picture: input and output level above, each band's gain reduction below,
// over the file's time, in the window's palette.
class RenderPlot
{
public:
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 900;
    // One timeline column per pixel of the plotting area.
    static constexpr int kColumns = 1480;

    // Band 0 to 4's gain reduction, and the output level's trace.
    static juce::Colour bandColour (int band);
    static juce::Colour outputColour();

    static juce::Image paint (const LevelTimeline& timeline, double seconds);
    // The picture as PNG bytes; false if it could not be encoded.
    static bool encode (const LevelTimeline& timeline, double seconds, juce::MemoryBlock& png);
};
