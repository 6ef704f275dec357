#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qf
{
// Glows and neon ribbons behind an editor. Costly to draw, so it is rendered once per size at
// twice the editor's pixel size into an image the editor owns, and later paints only draw
// that image. Message thread.
class NeonBackdrop
{
public:
    // cache must outlive the painter; alternate is the unused second look.
    NeonBackdrop (juce::Image& cache, bool alternate);

    void operator() (juce::Graphics&, juce::Rectangle<int> area) const;

    // Point of strand i of count at s in 0..1; every strand starts at from and ends at to.
    static juce::Point<float> strandPoint (juce::Point<float> from, juce::Point<float> to, float amp,
                                           float freq, float phase, int i, int count, float spread,
                                           float s);

private:
    void render (juce::Graphics&, juce::Rectangle<float> area) const;

    juce::Image* cache;
    bool alternate;
};
} // namespace qf
