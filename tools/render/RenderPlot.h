#pragma once

#include "Failure.h"
#include "LevelTimeline.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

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
    static std::optional<Failure> write (const LevelTimeline& timeline, double seconds, const juce::File& png);
};
