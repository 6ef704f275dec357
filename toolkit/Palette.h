#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qf
{
inline const juce::Colour kBg { 0xff10131c };
inline const juce::Colour kPanel { 0xff181d2a };
inline const juce::Colour kCyan { 0xff19f0d8 };
inline const juce::Colour kCream { 0xfff7ecd2 };
inline const juce::Colour kBlue { 0xff3d8bff };
} // namespace qf
