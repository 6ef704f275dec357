#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qf
{
// JUCE 7 has neither FontOptions nor GlyphArrangement::getStringBounds; these two stand in
// for them so every caller measures and styles text the same way.

// A font of the given height in pixels, plain or bold.
juce::Font makeFont (float height, bool bold);

// Width in pixels of text laid out on one line in the given font.
float measureTextWidth (const juce::Font& font, const juce::String& text);
} // namespace qf
