#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qf
{
// JUCE 7 has neither FontOptions nor GlyphArrangement::getStringWidth, and JUCE 8 deprecates
// the calls that stand for them in 7; every caller styles and measures text through these
// two, so the difference lives here only.

// A font of the given height in pixels, plain or bold.
juce::Font makeFont (float height, bool bold);

// Width in pixels of text laid out on one line in the given font.
float measureTextWidth (const juce::Font& font, const juce::String& text);
} // namespace qf
