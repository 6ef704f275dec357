/*
 * Proves that a cached layer looks exactly like one drawn directly, and that the cache repaints
 * only when it has to. One paint function is rendered into an image with and without the cache,
 * and the pixels are compared. The cache's own count of painted images then tells a reuse from a
 * repaint.
 */
#include "LayerCache.h"
#include "RecordingContext.h"

#include <gtest/gtest.h>

namespace
{
// Antialiased edges, translucent fills and text: what a copy must reproduce exactly.
void paintLayer (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff10131a));
    g.setColour (juce::Colour (0x99303540));
    g.fillRoundedRectangle ({ 6.5f, 4.25f, 70.0f, 40.0f }, 8.0f);
    g.setColour (juce::Colour (0x73f2e6d0));
    g.drawLine (10.0f, 50.0f, 90.0f, 12.3f, 1.4f);
    g.drawText ("-24", juce::Rectangle<float> (18.0f, 20.0f, 30.0f, 12.0f), juce::Justification::centredRight, true);
}

// The window's image with the layer drawn over area, directly or through cache, at scale.
juce::Image paintWindow (float scale, juce::Rectangle<int> area, qf::LayerCache* cache)
{
    // The image has device pixels while drawing uses logical units: 120 by 80 becomes 180 by 120
    // at scale 1.5.
    juce::Image image (juce::Image::RGB, juce::roundToInt (120 * scale), juce::roundToInt (80 * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    // Applied after the transform, so the area is in logical units. It clips both ways of drawing
    // alike; without it the direct fill would cover the whole window and differ outside the area.
    g.reduceClipRegion (area);
    if (cache != nullptr)
        cache->draw (g, area, paintLayer);
    else
        paintLayer (g);
    return image;
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    // Each unequal pair adds one. Both images must have the same size, as only the first one's
    // bounds are used.
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y);
    return n;
}
} // namespace

TEST (LayerCache, CopiesTheLayerPixelForPixelAtEveryScale)
{
    struct Case { float scale; int imagesAfterTwoDraws; };
    // Whole scales paint one image and reuse it for the second draw. At 1.5 and 0.75 no image is
    // made, yet the pixels must still match.
    for (const auto& c : { Case { 1.0f, 1 }, Case { 2.0f, 1 }, Case { 1.5f, 0 }, Case { 0.75f, 0 } })
    {
        const juce::Rectangle<int> area { 7, 5, 100, 60 };
        qf::LayerCache cache;
        const auto direct = paintWindow (c.scale, area, nullptr);
        EXPECT_EQ (differingPixels (paintWindow (c.scale, area, &cache), direct), 0) << c.scale;
        // The first draw fills the cache and this one copies from it, so both routes are compared.
        EXPECT_EQ (differingPixels (paintWindow (c.scale, area, &cache), direct), 0) << c.scale;
        EXPECT_EQ (cache.imagesPainted(), c.imagesAfterTwoDraws) << c.scale;
    }
}

TEST (LayerCache, DrawsTheLayerAgainWhenTheSizeOrScaleChanges)
{
    qf::LayerCache cache;
    paintWindow (1.0f, { 0, 0, 100, 60 }, &cache);
    paintWindow (1.0f, { 0, 0, 100, 60 }, &cache);
    EXPECT_EQ (cache.imagesPainted(), 1);
    paintWindow (1.0f, { 0, 0, 90, 60 }, &cache);
    EXPECT_EQ (cache.imagesPainted(), 2);
    // The area is the same as before, so only the scale can cause this repaint.
    paintWindow (2.0f, { 0, 0, 90, 60 }, &cache);
    EXPECT_EQ (cache.imagesPainted(), 3);
}

TEST (LayerCache, LeavesARecordingContextTheLayersOwnDrawing)
{
    RecordingContext context;
    juce::Graphics g (context);
    qf::LayerCache cache;
    cache.draw (g, { 0, 0, 100, 60 }, paintLayer);
    // No image may reach a recording context, otherwise the layer's text and shapes would be
    // hidden inside it.
    EXPECT_TRUE (context.ofKind (DrawOp::Kind::image).empty());
    EXPECT_EQ (context.texts().size(), 1u);
    EXPECT_EQ (cache.imagesPainted(), 0);
}
