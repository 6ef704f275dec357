#include "LayerCache.h"

#include <cmath>

namespace qf
{
void LayerCache::draw (juce::Graphics& g, juce::Rectangle<int> area, const Painter& paintLayer)
{
    auto& context = g.getInternalContext();
    const float scale = context.getPhysicalPixelScaleFactor();
    const bool raster = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context) != nullptr;
    if (! raster || scale < 1.0f || scale != std::round (scale) || area.isEmpty())
    {
        image = {};
        paintLayer (g);
        return;
    }

    const int s = (int) scale;
    if (image.isNull() || area != imageArea || s != imageScale)
    {
        image = juce::Image (juce::Image::RGB, area.getWidth() * s, area.getHeight() * s, false);
        juce::Graphics layer (image);
        layer.addTransform (juce::AffineTransform::translation (area.getPosition().toFloat() * -1.0f).scaled (scale));
        paintLayer (layer);
        imageArea = area;
        imageScale = s;
        ++painted;
    }
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated (area.getPosition().toFloat()));
}
} // namespace qf
