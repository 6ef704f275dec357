#include "Fonts.h"

namespace qf
{
#if JUCE_MAJOR_VERSION >= 8
juce::Font makeFont (float height, bool bold)
{
    // JUCE 7's metrics and default face, as JUCE 8 keeps them for the older constructor, so
    // text keeps its size and place in the window.
    return juce::Font (juce::FontOptions (juce::Font::getDefaultSansSerifFontName(), height, bold ? juce::Font::bold : juce::Font::plain)
                           .withMetricsKind (juce::TypefaceMetricsKind::legacy));
}

float measureTextWidth (const juce::Font& font, const juce::String& text)
{
    // Laid out as JUCE 8 draws it (shaped, kerned).
    return juce::GlyphArrangement::getStringWidth (font, text);
}
#else
juce::Font makeFont (float height, bool bold)
{
    return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);
}

float measureTextWidth (const juce::Font& font, const juce::String& text)
{
    return font.getStringWidthFloat (text);
}
#endif
} // namespace qf
