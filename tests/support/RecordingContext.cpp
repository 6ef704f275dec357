#include "RecordingContext.h"

RecordingContext::RecordingContext (juce::Rectangle<int> clip)
{
    stack.push_back ({ {}, clip, juce::FillType (juce::Colours::black), unsetFont() });
}

std::vector<DrawOp> RecordingContext::ofKind (DrawOp::Kind kind) const
{
    std::vector<DrawOp> found;
    for (const auto& op : ops)
        if (op.kind == kind)
            found.push_back (op);
    return found;
}

const DrawOp* RecordingContext::findText (const juce::String& text) const
{
    for (const auto& op : ops)
        if (op.kind == DrawOp::Kind::text && op.text == text)
            return &op;
    return nullptr;
}

void RecordingContext::setOrigin (juce::Point<int> origin)
{
    addTransform (juce::AffineTransform::translation (origin));
}

void RecordingContext::addTransform (const juce::AffineTransform& t)
{
    state().transform = t.followedBy (state().transform);
}

bool RecordingContext::clipToRectangle (const juce::Rectangle<int>& r)
{
    state().clip = state().clip.getIntersection (r.toFloat().transformedBy (state().transform).getSmallestIntegerContainer());
    return ! state().clip.isEmpty();
}

bool RecordingContext::clipToRectangleList (const juce::RectangleList<int>& list)
{
    return clipToRectangle (list.getBounds());
}

bool RecordingContext::clipRegionIntersects (const juce::Rectangle<int>& r)
{
    return state().clip.intersects (r.toFloat().transformedBy (state().transform).getSmallestIntegerContainer());
}

juce::Rectangle<int> RecordingContext::getClipBounds() const
{
    return state().clip.toFloat().transformedBy (state().transform.inverted()).getSmallestIntegerContainer();
}

void RecordingContext::restoreState()
{
    if (stack.size() > 1)
        stack.pop_back();
}

void RecordingContext::fillRect (const juce::Rectangle<int>& r, bool)
{
    fillRect (r.toFloat());
}

void RecordingContext::fillRect (const juce::Rectangle<float>& r)
{
    DrawOp op;
    op.kind = DrawOp::Kind::rect;
    op.bounds = r.transformedBy (state().transform);
    op.fill = state().fill;
    ops.push_back (op);
}

void RecordingContext::fillRectList (const juce::RectangleList<float>& list)
{
    for (const auto& r : list)
        fillRect (r);
}

void RecordingContext::fillPath (const juce::Path& path, const juce::AffineTransform& t)
{
    DrawOp op;
    op.kind = DrawOp::Kind::path;
    op.transform = t.followedBy (state().transform);
    op.path = path;
    op.path.applyTransform (op.transform);
    op.bounds = op.path.getBounds();
    op.fill = state().fill;
    ops.push_back (op);
}

void RecordingContext::drawImage (const juce::Image& image, const juce::AffineTransform& t)
{
    DrawOp op;
    op.kind = DrawOp::Kind::image;
    op.transform = t.followedBy (state().transform);
    op.image = image;
    op.bounds = image.getBounds().toFloat().transformedBy (op.transform);
    op.fill = state().fill;
    ops.push_back (op);
}

void RecordingContext::drawLine (const juce::Line<float>& line)
{
    juce::Path path;
    path.addLineSegment (line, 1.0f);
    fillPath (path, {});
}

juce::juce_wchar RecordingContext::characterFor (int glyph)
{
    const juce::String candidates = juce::String ("!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                  "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~")
                                    + juce::String::charToString ((juce::juce_wchar) 0x2026);
#if JUCE_MAJOR_VERSION >= 8
    // JUCE 8 maps characters to glyphs in the typeface only.
    if (const auto typeface = state().font.getTypefacePtr())
        for (const auto candidate : candidates)
            if (typeface->getNominalGlyphForCodepoint (candidate) == std::optional<uint32_t> ((uint32_t) glyph))
                return candidate;
#else
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    state().font.getGlyphPositions (candidates, glyphs, offsets);

    for (int i = 0; i < glyphs.size() && i < candidates.length(); ++i)
        if (glyphs[i] == glyph)
            return candidates[i];
#endif
    return '?';
}

void RecordingContext::recordGlyph (int glyphNumber, const juce::AffineTransform& t)
{
    const auto where = juce::Point<float>().transformedBy (t.followedBy (state().transform));
    const auto character = characterFor (glyphNumber);
    const auto& font = state().font;

    if (! ops.empty() && ops.back().kind == DrawOp::Kind::text && ops.back().font == font
        && juce::approximatelyEqual (ops.back().bounds.getY(), where.y) && where.x > ops.back().lastGlyphX)
    {
        auto& op = ops.back();
        // Spaces draw no glyph; a wider gap than the previous glyph's advance stands for one.
        const auto advance = qf::measureTextWidth (font, juce::String::charToString (op.lastChar));
        if (where.x - (op.lastGlyphX + advance) > font.getHeight() * 0.15f)
            op.text << ' ';
        op.text << juce::String::charToString (character);
        op.lastGlyphX = where.x;
        op.lastChar = character;
        return;
    }

    DrawOp op;
    op.kind = DrawOp::Kind::text;
    op.bounds = { where.x, where.y, 0.0f, 0.0f };
    op.fill = state().fill;
    op.font = font;
    op.text = juce::String::charToString (character);
    op.lastGlyphX = where.x;
    op.lastChar = character;
    ops.push_back (op);
}

#if JUCE_MAJOR_VERSION >= 8
void RecordingContext::drawGlyphs (juce::Span<const uint16_t> glyphs, juce::Span<const juce::Point<float>> positions,
                                   const juce::AffineTransform& t)
{
    // A run holds its spaces' glyphs too; JUCE 7 drew none, and the log stays as it was.
    const auto typeface = state().font.getTypefacePtr();
    const auto space = typeface != nullptr ? typeface->getNominalGlyphForCodepoint (' ') : std::nullopt;
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (std::optional<uint32_t> (glyphs[i]) != space)
            recordGlyph (glyphs[i], juce::AffineTransform::translation (positions[i]).followedBy (t));
}
#endif
