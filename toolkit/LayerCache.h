#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace qf
{
// A layer that changes only with its size (a panel, a grid, a scale), kept as an image
// so that a component repainted every frame copies it instead of drawing it again.
// The image is used only where the copy is pixel for pixel what drawing would give:
// a raster context at a whole-number scale. Anywhere else (a vector or recording
// context, a fractional scale) the layer is drawn as usual.
class LayerCache
{
public:
    using Painter = std::function<void (juce::Graphics&)>;

    // Draws the layer over area, in the same coordinates as g; paintLayer must cover the
    // area opaquely.
    void draw (juce::Graphics& g, juce::Rectangle<int> area, const Painter& paintLayer);

    // How many times the layer has been drawn into the image.
    int imagesPainted() const noexcept { return painted; }

private:
    juce::Image image;
    juce::Rectangle<int> imageArea;
    int imageScale = 0;
    int painted = 0;
};
} // namespace qf
