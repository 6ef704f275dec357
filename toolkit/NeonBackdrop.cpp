#include "NeonBackdrop.h"

#include "Palette.h"

#include <cmath>

namespace qf
{
namespace
{
const juce::Colour kViolet { 0xffb45cff };
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kBrightness = 0.55f;

void drawGlow (juce::Graphics& g, juce::Rectangle<float> area, float cx, float cy, float radius,
               juce::Colour colour, float alpha)
{
    juce::ColourGradient glow (colour.withAlpha (alpha), cx, cy, colour.withAlpha (0.0f),
                               cx + radius, cy, true);
    glow.addColour (0.5, colour.withAlpha (0.3f * alpha));
    g.setGradientFill (glow);
    g.fillRect (area);
}

juce::ColourGradient strandGradient (juce::Point<float> from, juce::Point<float> to, bool emphasised,
                                     float alpha)
{
    juce::ColourGradient gradient (kCyan.withAlpha ((emphasised ? 0.9f : 0.45f) * alpha), from,
                                   kViolet.withAlpha ((emphasised ? 1.0f : 0.6f) * alpha), to, false);
    gradient.addColour (0.45, kViolet.interpolatedWith (kCyan, 0.35f)
                                  .withAlpha ((emphasised ? 1.0f : 0.5f) * alpha));
    return gradient;
}

juce::ColourGradient faded (juce::ColourGradient gradient, float factor)
{
    for (int i = 0; i < gradient.getNumColours(); ++i)
    {
        const auto colour = gradient.getColour (i);
        const auto alpha = juce::jmin (255, juce::roundToInt ((float) colour.getAlpha() * factor));
        gradient.setColour (i, colour.withAlpha ((juce::uint8) alpha));
    }
    return gradient;
}

void drawRibbons (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float amp,
                  float freq, float phase, int count, float spread, float alpha)
{
    const auto point = [&] (int i, float s) {
        return NeonBackdrop::strandPoint (from, to, amp, freq, phase, i, count, spread, s);
    };

    g.setGradientFill (juce::ColourGradient (kCyan.withAlpha (0.1f * alpha), from,
                                             kViolet.withAlpha (0.16f * alpha), to, false));
    for (int j = 0; j + 1 < count; j += 2)
    {
        juce::Path band;
        band.startNewSubPath (point (j, 0.0f));
        for (int k = 1; k <= 120; ++k)
            band.lineTo (point (j, (float) k / 120.0f));
        for (int k = 120; k >= 0; --k)
            band.lineTo (point (j + 1, (float) k / 120.0f));
        band.closeSubPath();
        g.fillPath (band);
    }

    const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::mitered;
    for (int i = 0; i < count; ++i)
    {
        juce::Path strand;
        strand.startNewSubPath (point (i, 0.0f));
        for (int k = 1; k <= 160; ++k)
            strand.lineTo (point (i, (float) k / 160.0f));

        const bool emphasised = i == 0 || i == 3;
        const auto gradient = strandGradient (from, to, emphasised, alpha);
        if (emphasised)
        {
            g.setGradientFill (faded (gradient, 0.16f));
            g.strokePath (strand, juce::PathStrokeType (5.0f, joint, juce::PathStrokeType::butt));
        }
        g.setGradientFill (gradient);
        g.strokePath (strand, juce::PathStrokeType (emphasised ? 1.3f : 0.7f, joint,
                                                    juce::PathStrokeType::butt));
    }
}
} // namespace

NeonBackdrop::NeonBackdrop (juce::Image& cacheImage, bool useAlternate)
    : cache (&cacheImage), alternate (useAlternate)
{
}

juce::Point<float> NeonBackdrop::strandPoint (juce::Point<float> from, juce::Point<float> to,
                                              float amp, float freq, float phase, int i, int count,
                                              float spread, float s)
{
    const auto d = to - from;
    const auto length = juce::jmax (std::hypot (d.x, d.y), 1.0f);
    const juce::Point<float> normal { -d.y / length, d.x / length };
    const auto t = count > 1 ? (float) i / (float) (count - 1) : 0.0f;

    const auto envelope = std::pow (juce::jmax (std::sin (kPi * s), 0.0f), 1.3f);
    const auto spreadTerm = (t - 0.5f) * spread * envelope * (1.0f + 0.35f * std::sin (5.0f * s + 2.0f * t));
    const auto waveTerm = amp * envelope * std::sin (0.9f * t + kTwoPi * freq * s + phase);
    return from + d * s + normal * (spreadTerm + waveTerm);
}

void NeonBackdrop::operator() (juce::Graphics& g, juce::Rectangle<int> area) const
{
    // A zero-sized image cannot be made; there is nothing to show at that size anyway.
    if (area.isEmpty())
        return;

    const auto cacheWidth = 2 * area.getWidth();
    const auto cacheHeight = 2 * area.getHeight();
    if (! cache->isValid() || cache->getWidth() != cacheWidth || cache->getHeight() != cacheHeight)
    {
        *cache = juce::Image (juce::Image::ARGB, cacheWidth, cacheHeight, true, juce::NativeImageType());
        juce::Graphics cacheGraphics (*cache);
        cacheGraphics.addTransform (juce::AffineTransform::scale (2.0f));
        render (cacheGraphics, area.toFloat());
    }

    g.drawImageTransformed (*cache, juce::AffineTransform::scale ((float) area.getWidth() / (float) cacheWidth,
                                                                  (float) area.getHeight() / (float) cacheHeight)
                                        .translated ((float) area.getX(), (float) area.getY()));
}

void NeonBackdrop::render (juce::Graphics& g, juce::Rectangle<float> area) const
{
    // Only one look is drawn; the flag keeps the choice open for another one.
    juce::ignoreUnused (alternate);

    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();
    const auto right = area.getRight();
    const auto bottom = area.getBottom();
    const auto k = kBrightness;

    drawGlow (g, area, x - 40.0f, bottom - 125.0f, 200.0f, kCyan, 0.18f * k);
    drawGlow (g, area, x + 30.0f, bottom - 35.0f, 230.0f, kViolet, 0.32f * k);
    drawGlow (g, area, right - 90.0f, y - 40.0f, 250.0f, kViolet, 0.24f * k);
    drawGlow (g, area, right - 300.0f, y - 60.0f, 200.0f, kCyan, 0.08f * k);

    g.setGradientFill (juce::ColourGradient (kBg.withAlpha (0.0f), 0.0f, bottom - 44.0f, kBg, 0.0f,
                                             bottom - 2.0f, false));
    g.fillRect (juce::Rectangle<float> (x, bottom - 44.0f, w, 44.0f));

    drawRibbons (g, { x - 50.0f, bottom - 90.0f }, { x + 186.0f, bottom - 14.0f }, 10.0f, 0.62f, 2.5f,
                 6, 34.0f, 0.85f * k);
    drawRibbons (g, { right - 330.0f, y + 34.0f }, { right + 40.0f, y + 2.0f }, 11.0f, 1.0f, 0.3f, 6,
                 16.0f, 0.8f * k);

    // Keeps the logo readable over the ribbons.
    juce::ColourGradient halo (kBg.withAlpha ((juce::uint8) 0xeb), x + 95.0f, y + h / 2.0f,
                               kBg.withAlpha ((juce::uint8) 0), x + 95.0f + 135.0f, y + h / 2.0f, true);
    halo.addColour (0.62, kBg.withAlpha ((juce::uint8) 0xcc));
    g.setGradientFill (halo);
    g.fillRect (area);
}
} // namespace qf
