#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qf
{
inline const juce::Colour kBg { 0xff10131c };
inline const juce::Colour kPanel { 0xff181d2a };
inline const juce::Colour kCyan { 0xff19f0d8 };
inline const juce::Colour kCream { 0xfff7ecd2 };
inline const juce::Colour kBlue { 0xff3d8bff };
// Above a limit: overs, clipping.
inline const juce::Colour kRed { 0xffff4d5e };

// Five series told apart in a chart, on the dark background.
inline const juce::Colour kSeries[5] = { juce::Colour (0xffff5c5c), juce::Colour (0xffffb340), juce::Colour (0xffe8e05a),
                                         juce::Colour (0xff5ce08a), kBlue };
} // namespace qf
