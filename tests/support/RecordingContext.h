#pragma once

#include "Fonts.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// What a context and an op hold until paint code sets a font: JUCE's default, 14 px plain.
inline juce::Font unsetFont() { return qf::makeFont (14.0f, false); }

// A graphics context that draws nothing and logs what it was asked to draw, in device
// coordinates, so tests can check geometry, colours and texts of real paint code.
// Strokes reach a context as filled outline paths, so they are logged as paths.
struct DrawOp
{
    enum class Kind { rect, path, image, text };

    Kind kind = Kind::rect;
    juce::Rectangle<float> bounds;     // transformed bounds (for text: first glyph's origin)
    juce::FillType fill;
    juce::AffineTransform transform;   // image: image space to device
    juce::Path path;                   // path: transformed
    juce::Image image;
    juce::String text;
    juce::Font font = unsetFont();
    float lastGlyphX = 0.0f;
    juce::juce_wchar lastChar = 0;

    juce::Colour colour() const { return fill.colour; }
    bool isGradient() const { return fill.isGradient(); }
};

class RecordingContext : public juce::LowLevelGraphicsContext
{
public:
    explicit RecordingContext (juce::Rectangle<int> clip = { -10000, -10000, 20000, 20000 });

    std::vector<DrawOp> ops;

    std::vector<DrawOp> ofKind (DrawOp::Kind) const;
    std::vector<DrawOp> texts() const { return ofKind (DrawOp::Kind::text); }
    const DrawOp* findText (const juce::String& text) const;

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int>) override;
    void addTransform (const juce::AffineTransform&) override;
#if JUCE_MAJOR_VERSION >= 8
    float getPhysicalPixelScaleFactor() const override { return 1.0f; }
#else
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
#endif
    bool clipToRectangle (const juce::Rectangle<int>&) override;
    bool clipToRectangleList (const juce::RectangleList<int>&) override;
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>&) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override { return state().clip.isEmpty(); }
    void saveState() override { stack.push_back (state()); }
    void restoreState() override;
    void beginTransparencyLayer (float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }
    void setFill (const juce::FillType& fill) override { state().fill = fill; }
    void setOpacity (float opacity) override { state().fill.setOpacity (opacity); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool) override;
    void fillRect (const juce::Rectangle<float>&) override;
    void fillRectList (const juce::RectangleList<float>&) override;
    void fillPath (const juce::Path&, const juce::AffineTransform&) override;
    void drawImage (const juce::Image&, const juce::AffineTransform&) override;
    void drawLine (const juce::Line<float>&) override;
    void setFont (const juce::Font& font) override { state().font = font; }
    const juce::Font& getFont() override { return state().font; }
    // JUCE 7 draws text a glyph at a time, JUCE 8 a run at a time; both log each glyph.
#if JUCE_MAJOR_VERSION >= 8
    void drawGlyphs (juce::Span<const uint16_t> glyphs, juce::Span<const juce::Point<float>> positions,
                     const juce::AffineTransform&) override;
    uint64_t getFrameId() const override { return 0; }
#else
    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override { recordGlyph (glyphNumber, t); }
#endif

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Rectangle<int> clip; // device coordinates
        juce::FillType fill;
        juce::Font font = unsetFont();
    };

    State& state() { return stack.back(); }
    const State& state() const { return stack.back(); }
    juce::juce_wchar characterFor (int glyph);
    void recordGlyph (int glyphNumber, const juce::AffineTransform&);

    std::vector<State> stack;
};

// A software renderer that paints everything but text: what lies under it.
struct SoftwareRendererWithoutText : juce::LowLevelGraphicsSoftwareRenderer
{
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;
#if JUCE_MAJOR_VERSION >= 8
    void drawGlyphs (juce::Span<const uint16_t>, juce::Span<const juce::Point<float>>, const juce::AffineTransform&) override {}
#else
    void drawGlyph (int, const juce::AffineTransform&) override {}
#endif
};
