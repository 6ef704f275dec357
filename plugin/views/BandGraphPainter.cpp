#include "BandGraphPainter.h"

#include "SpectrumAnalyser.h"
#include "ViewStyle.h"
#include "Fonts.h"

namespace bandgraphpainter
{
namespace
{
const juce::Colour kTrack { 0xff0c0f16 };
constexpr float kCrossoverLabelHeight = 11.0f;

juce::Colour buttonGrey() { return qf::kPanel.brighter (0.12f); }
juce::Colour withAlphaByte (juce::Colour c, int alpha) { return c.withAlpha ((juce::uint8) alpha); }

void text (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> box, juce::Justification j)
{
    g.drawText (s, box, j, true);
}

// Every number on the plot stands on a plate of the background's colour, so that it reads
// against whatever lies under it (a reduction's fill, a curve, a line): at least 4.5:1
// for every colour a number is drawn in.
constexpr float kPlateAlpha = 0.82f, kPlatePad = 2.0f;

// Where a number is drawn in its box: its plate, the text's width and a little either side.
juce::Rectangle<float> plateOf (const juce::Font& font, const juce::String& s, juce::Rectangle<float> box, juce::Justification j)
{
    const float width = qf::measureTextWidth (font, s);
    const auto ink = j.testFlags (juce::Justification::right) ? box.withLeft (box.getRight() - width) : box.withWidth (width);
    return ink.expanded (kPlatePad, 0.0f);
}

void number (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> box, juce::Justification j, juce::Colour colour)
{
    g.setColour (qf::kBg.withAlpha (kPlateAlpha));
    g.fillRoundedRectangle (plateOf (g.getCurrentFont(), s, box, j), 2.0f);
    g.setColour (colour);
    text (g, s, box, j);
}

const juce::Font& thresholdFont()
{
    static const auto font = qf::makeFont (11.0f, true);
    return font;
}

const juce::Font& levelFont()
{
    static const auto font = qf::makeFont (10.0f, false);
    return font;
}

// The fader column at a band's right edge: numbers stay left of it.
constexpr float kFaderColumn = 22.0f;

juce::String thresholdText (float db) { return juce::String (db, 1); }
juce::String gainReductionText (float db) { return "-" + juce::String (db, 1); }

struct BandSlice
{
    int first = -1, last = -1;
    float peak = -200.0f;
};

BandSlice sliceOf (const BandGraphGeometry& geo, const float* spectrumDb, float xL, float xR)
{
    BandSlice s;
    for (int i = 0; i < SpectrumAnalyser::kPoints; ++i)
    {
        const float xi = geo.pointX (i);
        if (xL <= xi && xi <= xR)
        {
            if (s.first < 0)
                s.first = i;
            s.last = i;
            s.peak = std::max (s.peak, spectrumDb[i]);
        }
    }
    return s;
}

// y of display point i of a band's slice, raised by offset (the slice's peak to the band's
// level) and lowered by a gain reduction.
float pointY (const BandGraphGeometry& geo, const BandGraphSnapshot& snap, int i, float offset, float lowered)
{
    return geo.y (snap.spectrumDb[i] + offset - lowered);
}

// Near the top of the plot a threshold's texts move below its line.
bool textGoesBelow (float yT) { return yT - 15.0f < 68.0f; }

// The threshold's number: above its line, or below it near the top of the plot.
juce::Rectangle<float> thresholdTextBox (const BandGraphGeometry& geo, float thresholdDb, float xL)
{
    const float yT = geo.y (thresholdDb);
    return { xL + 14.0f, textGoesBelow (yT) ? yT + 3.0f : yT - 15.0f, 50.0f, 13.0f };
}

// The reduction's number: under the threshold's, or, where that would reach the crossover
// labels under the plot, above it.
juce::Rectangle<float> gainReductionTextBox (const BandGraphGeometry& geo, float thresholdDb, float xL)
{
    const float yT = geo.y (thresholdDb);
    if (textGoesBelow (yT))
        return { xL + 14.0f, yT + 16.0f, 50.0f, 13.0f };
    if (yT + 3.0f + 13.0f > geo.bottom)
        return thresholdTextBox (geo, thresholdDb, xL).translated (0.0f, -13.0f);
    return { xL + 14.0f, yT + 3.0f, 50.0f, 13.0f };
}

bool showsGainReduction (const BandGraphSnapshot& snap, int b)
{
    return snap.grDisplayDb[b] > 0.05f && ! snap.bands[b].bypassed;
}

// While some band is soloed, the others are not heard: they are drawn dimmed.
bool mutedBySolo (const BandGraphSnapshot& snap, int b)
{
    bool anySoloed = false;
    for (const auto& band : snap.bands)
        anySoloed = anySoloed || band.soloed;
    return anySoloed && ! snap.bands[b].soloed;
}

bool showsCurve (const BandGraphSnapshot& snap, int b, const BandSlice& slice)
{
    return slice.first >= 0 && snap.levelDisplayDb[b] > -90.0f;
}

void paintCurve (juce::Graphics& g, const BandGraphGeometry& geo, const BandGraphSnapshot& snap, int b,
                 float xL, float xR)
{
    const auto slice = sliceOf (geo, snap.spectrumDb, xL, xR);
    if (! showsCurve (snap, b, slice))
        return;

    const bool bypassed = snap.bands[b].bypassed;
    const bool dimmed = bypassed || mutedBySolo (snap, b);
    const float offset = snap.levelDisplayDb[b] - slice.peak;
    const auto pointX = [&] (int i) { return std::min (std::max (geo.pointX (i), xL), xR); };
    const auto curveY = [&] (int i, float lowered) { return pointY (geo, snap, i, offset, lowered); };

    juce::Path curve;
    curve.startNewSubPath (xL, curveY (slice.first, 0.0f));
    for (int i = slice.first; i <= slice.last; ++i)
        curve.lineTo (pointX (i), curveY (i, 0.0f));
    curve.lineTo (xR, curveY (slice.last, 0.0f));

    juce::Path area (curve);
    area.lineTo (xR, geo.bottom);
    area.lineTo (xL, geo.bottom);
    area.closeSubPath();
    g.setColour (qf::kCyan.withAlpha (dimmed ? 0.05f : 0.15f));
    g.fillPath (area);

    const float gr = snap.grDisplayDb[b];
    if (showsGainReduction (snap, b))
    {
        juce::Path strip (curve);
        strip.lineTo (xR, curveY (slice.last, gr));
        for (int i = slice.last; i >= slice.first; --i)
            strip.lineTo (pointX (i), curveY (i, gr));
        strip.lineTo (xL, curveY (slice.first, gr));
        strip.closeSubPath();
        g.setColour (dimmed ? withAlphaByte (kOrange, 0x4c) : kReduction);
        g.fillPath (strip);
    }

    g.setColour (qf::kCyan.withAlpha (dimmed ? 0.3f : 0.9f));
    g.strokePath (curve, juce::PathStrokeType (1.4f));
}

// A band's threshold box, and its reduction box where one shows (else an empty one, which
// touches nothing).
std::array<juce::Rectangle<float>, 2> thresholdBoxes (const BandGraphGeometry& geo, const BandGraphSnapshot& snap, int b)
{
    const float xL = geo.x (snap.edges[b]), db = snap.bands[b].thresholdDb;
    return { thresholdTextBox (geo, db, xL), showsGainReduction (snap, b) ? gainReductionTextBox (geo, db, xL) : juce::Rectangle<float>() };
}

bool touches (const std::array<juce::Rectangle<float>, 2>& boxes, juce::Rectangle<float> other)
{
    for (const auto& box : boxes)
        if (! box.isEmpty() && ! other.isEmpty() && box.intersects (other))
            return true;
    return false;
}

juce::String levelText (const BandGraphSnapshot& snap, int b)
{
    const float db = snap.bands[b].levelDb;
    return db <= params::kLevel.offAtOrBelow ? juce::String ("OFF") : juce::String (snap.levelAllDb + db, 1);
}

// A fader's level number, left of its handle.
juce::Rectangle<float> levelTextBox (const BandGraphGeometry& geo, const BandGraphSnapshot& snap, int b)
{
    const float xR = geo.x (snap.edges[b + 1]);
    const float fillTop = geo.faderY (BandGraphGeometry::faderFraction (snap.bands[b].levelDb, snap.levelAllDb));
    return { xR - 19.0f - 3.0f - 40.0f, std::min (geo.bottom - 14.0f, fillTop - 6.0f), 37.0f, 12.0f };
}

// Which numbers are drawn. A band too narrow for its threshold or reduction number leaves
// them out rather than draw them in the next; of two bands whose numbers would touch (a
// band squeezed between crossovers), the lower band's show. The level numbers come after:
// one is left out where it would touch a threshold or reduction number drawn, or a lower
// band's level number drawn. A number left out takes no room. Worked out once per paint,
// without allocating.
struct NumbersShown
{
    bool threshold[params::kNumBands] {}, level[params::kNumBands] {};
};

NumbersShown numbersShown (const BandGraphGeometry& geo, const BandGraphSnapshot& snap)
{
    NumbersShown shown;
    for (int b = 0; b < params::kNumBands; ++b)
    {
        const float xL = geo.x (snap.edges[b]), room = geo.x (snap.edges[b + 1]) - kFaderColumn - (xL + 14.0f);
        bool fits = qf::measureTextWidth (thresholdFont(), thresholdText (snap.bands[b].thresholdDb)) <= room
                    && ! (showsGainReduction (snap, b) && qf::measureTextWidth (thresholdFont(), gainReductionText (snap.grDisplayDb[b])) > room);
        const auto mine = thresholdBoxes (geo, snap, b);
        for (int lower = 0; lower < b && fits; ++lower)
            if (shown.threshold[lower])
                for (const auto& theirs : thresholdBoxes (geo, snap, lower))
                    fits = fits && ! touches (mine, theirs);
        shown.threshold[b] = fits;
    }
    for (int b = 0; b < params::kNumBands; ++b)
    {
        const auto box = levelTextBox (geo, snap, b);
        bool fits = box.getRight() - qf::measureTextWidth (levelFont(), levelText (snap, b)) >= geo.x (snap.edges[b]) + kPlatePad;
        for (int other = 0; other < params::kNumBands && fits; ++other)
            fits = ! (shown.threshold[other] && touches (thresholdBoxes (geo, snap, other), box))
                   && ! (other < b && shown.level[other] && box.intersects (levelTextBox (geo, snap, other)));
        shown.level[b] = fits;
    }
    return shown;
}

void paintFader (juce::Graphics& g, const BandGraphGeometry& geo, const BandGraphSnapshot& snap, int b, float xR)
{
    const auto& band = snap.bands[b];
    const float xF = xR - 19.0f;
    const float trackH = geo.trackHeight();

    g.setColour (kTrack);
    g.fillRoundedRectangle ({ xF + 3.0f, BandGraphGeometry::kFaderTop, 4.0f, trackH }, 2.0f);

    const float q = BandGraphGeometry::faderFraction (band.levelDb, snap.levelAllDb);
    const float fillTop = geo.faderY (q);
    if (q > 0.001f)
    {
        g.setColour (band.bypassed ? withAlphaByte (qf::kCream, 0x40) : qf::kCyan);
        g.fillRoundedRectangle ({ xF + 3.0f, fillTop, 4.0f, std::max (geo.faderY (0.0f) - fillTop, 0.0f) }, 2.0f);
    }

    const float y0 = geo.faderY (BandGraphGeometry::faderFraction (0.0f, 0.0f));
    g.setColour (withAlphaByte (qf::kCream, 0x66));
    g.fillRect (juce::Rectangle<float> (xF - 1.0f, y0 - 0.5f, 12.0f, 1.0f));

    const float hx = xF - 3.0f, hy = fillTop - 5.0f;
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    g.fillRoundedRectangle ({ hx, hy + 1.5f, 16.0f, 10.0f }, 2.5f);
    g.setColour (snap.drag == BandGraphDrag::level && snap.dragIndex == b ? qf::kCyan : qf::kCream);
    g.fillRoundedRectangle ({ hx, hy, 16.0f, 10.0f }, 2.5f);
    g.setColour (qf::kBg);
    g.fillRect (juce::Rectangle<float> (hx + 3.0f, hy + 4.5f, 10.0f, 1.0f));
}

// The numbers go on last, over every line and fill. One left out is still in its control's
// tooltip.
void paintNumbers (juce::Graphics& g, const BandGraphGeometry& geo, const BandGraphSnapshot& snap, int b, const NumbersShown& shown)
{
    if (shown.level[b])
    {
        g.setFont (levelFont());
        number (g, levelText (snap, b), levelTextBox (geo, snap, b), juce::Justification::centredRight, withAlphaByte (qf::kCream, 0xcc));
    }
    if (! shown.threshold[b])
        return;
    const auto& band = snap.bands[b];
    const float xL = geo.x (snap.edges[b]);
    g.setFont (thresholdFont());
    // A band bypassed, or silent under another's solo, has its number dimmed like its line,
    // yet still readable.
    number (g, thresholdText (band.thresholdDb), thresholdTextBox (geo, band.thresholdDb, xL), juce::Justification::centredLeft,
            band.bypassed || mutedBySolo (snap, b) ? withAlphaByte (qf::kCream, 0x99) : qf::kCream);
    if (showsGainReduction (snap, b))
        number (g, gainReductionText (snap.grDisplayDb[b]), gainReductionTextBox (geo, band.thresholdDb, xL), juce::Justification::centredLeft,
                kOrange);
}

void paintThreshold (juce::Graphics& g, const BandGraphGeometry& geo, const BandGraphSnapshot& snap, int b, float xL, float xR)
{
    const auto& band = snap.bands[b];
    const float yT = geo.y (band.thresholdDb);
    const auto colour = band.bypassed || mutedBySolo (snap, b) ? withAlphaByte (qf::kCream, 0x4c) : qf::kCream;

    g.setColour (colour);
    g.fillRect (juce::Rectangle<float> (xL + 4.0f, yT - 1.0f, xR - xL - 29.0f, 2.0f));
    g.fillRoundedRectangle ({ xL + 4.0f, yT - 4.0f, 8.0f, 8.0f }, 2.0f);
}

void paintCaptionAndButtons (juce::Graphics& g, const BandGraphSnapshot& snap, int b, float xL, float xR)
{
    // A band too narrow for its buttons shows neither them nor its name.
    if (! BandGraphGeometry::holdsBandButtons (xL, xR))
        return;
    const auto& band = snap.bands[b];
    g.setFont (qf::makeFont (11.0f, true));
    g.setColour (qf::kCream.withAlpha (band.bypassed ? 0.3f : 0.6f));
    text (g, kBandCaptions[b], { xL, 28.0f, xR - xL, 13.0f }, juce::Justification::centred);

    const float cx = (xL + xR) / 2.0f;
    g.setFont (qf::makeFont (10.0f, true));

    const juce::Rectangle<float> solo { cx - 27.0f, 43.0f, 18.0f, 14.0f };
    g.setColour (band.soloed ? kOrange : buttonGrey());
    g.fillRoundedRectangle (solo, 3.0f);
    g.setColour (band.soloed ? qf::kBg : withAlphaByte (qf::kCream, 0xb2));
    text (g, "S", solo, juce::Justification::centred);

    const juce::Rectangle<float> bypass { cx - 6.0f, 43.0f, 32.0f, 14.0f };
    g.setColour (band.bypassed ? qf::kBlue : buttonGrey());
    g.fillRoundedRectangle (bypass, 3.0f);
    g.setColour (band.bypassed ? qf::kCream : qf::kCream.withAlpha (0.7f));
    text (g, band.bypassed ? "BYP" : "ON", bypass, juce::Justification::centred);
}

void paintSoloAll (juce::Graphics& g, const BandGraphGeometry& geo, const BandGraphSnapshot& snap)
{
    const juce::Rectangle<float> box { 44.0f + geo.plotW * 0.5f - 34.0f, 10.0f, 68.0f, 15.0f };
    g.setFont (qf::makeFont (10.0f, true));
    g.setColour (snap.allSolo ? kOrange : buttonGrey());
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (snap.allSolo ? qf::kBg : withAlphaByte (qf::kCream, 0xb2));
    text (g, "SOLO ALL", box, juce::Justification::centred);
}

void paintCrossovers (juce::Graphics& g, const BandGraphGeometry& geo, const BandGraphSnapshot& snap)
{
    g.setFont (qf::makeFont (kCrossoverLabelHeight, true));
    const auto labels = crossoverLabelAreas (geo, snap);
    for (int j = 0; j < params::kNumCrossovers; ++j)
    {
        const float f = snap.edges[j + 1];
        const float xC = geo.x (f);
        const bool active = snap.drag == BandGraphDrag::crossover && snap.dragIndex == j;

        g.setColour (withAlphaByte (qf::kCream, active ? 0xe6 : 0x59));
        g.fillRect (juce::Rectangle<float> (xC - 0.5f, 38.0f, 1.0f, geo.plotH + 28.0f));
        g.setColour (active ? qf::kCyan : qf::kCream);
        g.fillRoundedRectangle ({ xC - 7.0f, 25.0f, 14.0f, 14.0f }, 3.0f);
        g.setColour (qf::kBg);
        g.fillRect (juce::Rectangle<float> (xC - 2.5f, 29.0f, 1.0f, 6.0f));
        g.fillRect (juce::Rectangle<float> (xC + 1.5f, 29.0f, 1.0f, 6.0f));
        g.setColour (withAlphaByte (qf::kCream, active ? 0xff : 0xb2));
        if (! labels[(size_t) j].isEmpty())
            text (g, crossoverLabel (f), labels[(size_t) j], juce::Justification::centred);
    }
}
} // namespace

ReadingsArea readingsArea (const BandGraphGeometry& geo, const BandGraphSnapshot& snap, int b)
{
    const float xL = geo.x (snap.edges[b]), xR = geo.x (snap.edges[b + 1]);
    const auto slice = sliceOf (geo, snap.spectrumDb, xL, xR);
    ReadingsArea area;
    area.curveShown = showsCurve (snap, b, slice);
    if (area.curveShown)
    {
        // The curve is shifted so that its peak stands at the band's level; the strip lies
        // below it. The stroke and the edges' smoothing reach a pixel further.
        const float top = geo.y (snap.levelDisplayDb[b]);
        const float lowered = showsGainReduction (snap, b) ? snap.grDisplayDb[b] : 0.0f;
        const float offset = snap.levelDisplayDb[b] - slice.peak;
        float lowest = top;
        for (int i = slice.first; i <= slice.last; ++i)
            lowest = std::max (lowest, pointY (geo, snap, i, offset, lowered));
        area.outline = juce::Rectangle<float> (xL, top, xR - xL, lowest - top).expanded (1.5f);
        area.column = juce::Rectangle<float> (xL, top, xR - xL, std::max (geo.bottom - top, 0.0f)).expanded (1.5f);
    }
    if (showsGainReduction (snap, b))
    {
        const auto text = gainReductionTextBox (geo, snap.bands[b].thresholdDb, xL);
        area.outline = area.outline.getUnion (text);
        area.column = area.column.getUnion (text);
    }
    return area;
}

juce::Rectangle<float> changedArea (const ReadingsArea& before, const ReadingsArea& after)
{
    if (before.curveShown && after.curveShown)
        return before.outline.getUnion (after.outline);
    return before.column.getUnion (after.column);
}

juce::Rectangle<float> advanceReadings (const BandGraphGeometry& geo, const BandGraphSnapshot& snap,
                                        ReadingsArea (&shown)[params::kNumBands])
{
    juce::Rectangle<float> moved;
    for (int b = 0; b < params::kNumBands; ++b)
    {
        const auto area = readingsArea (geo, snap, b);
        moved = moved.getUnion (changedArea (shown[b], area));
        shown[b] = area;
    }
    return moved;
}

juce::String crossoverLabel (float hz)
{
    if (hz >= 9950.0f)
        return juce::String (juce::roundToInt (hz / 1000.0f)) + " kHz";
    if (hz >= 999.5f)
        return juce::String (hz / 1000.0f, 1) + " kHz";
    return juce::String (juce::roundToInt (hz)) + " Hz";
}

std::array<juce::Rectangle<float>, params::kNumCrossovers> crossoverLabelAreas (const BandGraphGeometry& geo, const BandGraphSnapshot& snap)
{
    constexpr float kGap = 4.0f;
    const auto font = qf::makeFont (kCrossoverLabelHeight, true);
    std::array<juce::Rectangle<float>, params::kNumCrossovers> wanted {}, placed {};
    for (int j = 0; j < params::kNumCrossovers; ++j)
    {
        const float width = qf::measureTextWidth (font, crossoverLabel (snap.edges[j + 1])) + 2.0f;
        wanted[(size_t) j] = { geo.x (snap.edges[j + 1]) - width / 2.0f, geo.bottom + 7.0f, width, 13.0f };
    }
    const int dragged = snap.drag == BandGraphDrag::crossover ? snap.dragIndex : -1;
    const auto place = [&] (int j) {
        for (const auto& other : placed)
            if (! other.isEmpty() && other.expanded (kGap, 0.0f).intersects (wanted[(size_t) j]))
                return;
        placed[(size_t) j] = wanted[(size_t) j];
    };
    if (dragged >= 0)
        place (dragged);
    for (int j = 0; j < params::kNumCrossovers; ++j)
        if (j != dragged)
            place (j);
    return placed;
}

void paintBackground (juce::Graphics& g, const BandGraphGeometry& geo)
{
    g.fillAll (qf::kBg);
    g.setColour (withAlphaByte (qf::kPanel, 0x99));
    g.fillRoundedRectangle ({ 10.0f, 4.0f, geo.pw, geo.ph }, 8.0f);

    g.setFont (qf::makeFont (10.0f, false));
    for (int d = 0; d >= -48; d -= 12)
    {
        const float yd = geo.y ((float) d);
        if (geo.plotW > 0.0f)
        {
            g.setColour (withAlphaByte (qf::kCream, 0x12));
            g.fillRect (juce::Rectangle<float> (44.0f, (float) (int) yd, geo.plotW, 1.0f));
        }
        // Dim beside the readings, and still 4.5:1 on the panel.
        g.setColour (withAlphaByte (qf::kCream, 0x88));
        text (g, juce::String (d), { 18.0f, yd - 6.0f, 22.0f, 12.0f }, juce::Justification::centredRight);
    }
}

void paintReadingsAndControls (juce::Graphics& g, const BandGraphGeometry& geo, const BandGraphSnapshot& snap)
{
    // Every band's spectrum and reduction first, so that no band's numbers lie under a
    // neighbour's fill.
    for (int b = 0; b < params::kNumBands; ++b)
        paintCurve (g, geo, snap, b, geo.x (snap.edges[b]), geo.x (snap.edges[b + 1]));
    for (int b = 0; b < params::kNumBands; ++b)
    {
        const float xL = geo.x (snap.edges[b]), xR = geo.x (snap.edges[b + 1]);
        paintFader (g, geo, snap, b, xR);
        paintThreshold (g, geo, snap, b, xL, xR);
        paintCaptionAndButtons (g, snap, b, xL, xR);
    }

    paintSoloAll (g, geo, snap);
    paintCrossovers (g, geo, snap);
    const auto shown = numbersShown (geo, snap);
    for (int b = 0; b < params::kNumBands; ++b)
        paintNumbers (g, geo, snap, b, shown);
}
ReadoutHit readoutAt (const BandGraphGeometry& geo, const BandGraphSnapshot& snap, juce::Point<float> p)
{
    const auto shown = numbersShown (geo, snap);
    for (int b = 0; b < params::kNumBands; ++b)
    {
        const auto threshold = thresholdTextBox (geo, snap.bands[b].thresholdDb, geo.x (snap.edges[b]));
        if (plateOf (thresholdFont(), thresholdText (snap.bands[b].thresholdDb), threshold, juce::Justification::centredLeft).contains (p)
            && shown.threshold[b])
            return { BandGraphDrag::threshold, b, threshold };
        const auto level = levelTextBox (geo, snap, b);
        if (plateOf (levelFont(), levelText (snap, b), level, juce::Justification::centredRight).contains (p) && shown.level[b])
            return { BandGraphDrag::level, b, level };
    }
    const auto labels = crossoverLabelAreas (geo, snap);
    for (int j = 0; j < params::kNumCrossovers; ++j)
        if (labels[(size_t) j].contains (p))
            return { BandGraphDrag::crossover, j, labels[(size_t) j] };
    return {};
}
} // namespace bandgraphpainter
