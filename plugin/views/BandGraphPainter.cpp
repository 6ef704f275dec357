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

// Whether band b's two detector channels are drawn apart: a reduction shows and they
// differ by more than its figure's last digit.
bool splitsGainReduction (const BandGraphSnapshot& snap, int b)
{
    return showsGainReduction (snap, b) && snap.channels != nullptr && snap.channelGrDisplayDb != nullptr
        && ! detectorchannels::readAsOne (snap.channelGrDisplayDb[0][b], snap.channelGrDisplayDb[1][b]);
}

// Room for a band's numbers between its left edge and its fader column.
float numberRoom (const BandGraphGeometry& geo, const BandGraphSnapshot& snap, int b)
{
    return geo.x (snap.edges[b + 1]) - kFaderColumn - (geo.x (snap.edges[b]) + 14.0f);
}

// Band b's reduction as its number shows it: the one figure; where its channels are drawn
// apart, both with their letters ("M -3.1 S -0.4"), or where those do not fit the larger
// with its letter ("-3.1 M"), or where that does not fit either the larger alone, as one.
// No piece where none fits.
struct ReductionReadout
{
    static constexpr float kGap = 5.0f;

    int count = 0;
    juce::String pieces[DetectorChannels::kCount];
    int channel[DetectorChannels::kCount] { -1, -1 }; // -1: the band's one reduction
    float width = 0.0f;                                 // of the pieces and the gap between
};

juce::String channelReductionText (float db) { return db > 0.05f ? gainReductionText (db) : juce::String ("0.0"); }

ReductionReadout reductionReadout (const BandGraphGeometry& geo, const BandGraphSnapshot& snap, int b)
{
    ReductionReadout readout;
    const float room = numberRoom (geo, snap, b);
    const auto& font = thresholdFont();
    if (splitsGainReduction (snap, b))
    {
        const auto& names = *snap.channels;
        const auto reduction = [&] (int c) { return snap.channelGrDisplayDb[c][b]; };
        juce::String both[DetectorChannels::kCount];
        for (int c = 0; c < DetectorChannels::kCount; ++c)
            both[c] = juce::String (names.letters[c]) + " " + channelReductionText (reduction (c));
        const float width = qf::measureTextWidth (font, both[0]) + ReductionReadout::kGap + qf::measureTextWidth (font, both[1]);
        if (width <= room)
        {
            readout.count = 2;
            readout.width = width;
            for (int c = 0; c < DetectorChannels::kCount; ++c)
                readout.pieces[c] = both[c], readout.channel[c] = c;
            return readout;
        }
        const int larger = reduction (1) > reduction (0) ? 1 : 0;
        const auto marked = gainReductionText (reduction (larger)) + " " + names.letters[larger];
        if (qf::measureTextWidth (font, marked) <= room)
        {
            readout.count = 1;
            readout.pieces[0] = marked;
            readout.channel[0] = larger;
            readout.width = qf::measureTextWidth (font, marked);
            return readout;
        }
    }
    const auto one = gainReductionText (snap.grDisplayDb[b]);
    if (qf::measureTextWidth (font, one) <= room)
    {
        readout.count = 1;
        readout.pieces[0] = one;
        readout.width = qf::measureTextWidth (font, one);
    }
    return readout;
}

// Band b's reduction number's box, wide enough for its readout.
juce::Rectangle<float> gainReductionTextBox (const BandGraphGeometry& geo, const BandGraphSnapshot& snap, int b)
{
    const auto box = gainReductionTextBox (geo, snap.bands[b].thresholdDb, geo.x (snap.edges[b]));
    return splitsGainReduction (snap, b) ? box.withWidth (std::max (box.getWidth(), reductionReadout (geo, snap, b).width + kPlatePad))
                                         : box;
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

    // The strip between the curve and the curve lowered by a reduction.
    const auto fillStrip = [&] (float gr, juce::Colour ink) {
        juce::Path strip (curve);
        strip.lineTo (xR, curveY (slice.last, gr));
        for (int i = slice.last; i >= slice.first; --i)
            strip.lineTo (pointX (i), curveY (i, gr));
        strip.lineTo (xL, curveY (slice.first, gr));
        strip.closeSubPath();
        g.setColour (withAlphaByte (ink, dimmed ? 0x4c : kReduction.getAlpha()));
        g.fillPath (strip);
    };
    if (splitsGainReduction (snap, b))
    {
        // Split in two, the first channel's reduction left, the second's right, in the
        // order of its number.
        const int middle = juce::roundToInt ((xL + xR) / 2.0f);
        const int top = 0, bottom = (int) std::ceil (geo.bottom) + 2;
        const juce::Rectangle<int> halves[] = { { (int) std::floor (xL) - 2, top, middle - ((int) std::floor (xL) - 2), bottom - top },
                                                { middle, top, (int) std::ceil (xR) + 2 - middle, bottom - top } };
        for (int c = 0; c < DetectorChannels::kCount; ++c)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (halves[c]);
            fillStrip (snap.channelGrDisplayDb[c][b], kChannelInk[c]);
        }
    }
    else if (showsGainReduction (snap, b))
    {
        fillStrip (snap.grDisplayDb[b], kOrange);
    }

    g.setColour (qf::kCyan.withAlpha (dimmed ? 0.3f : 0.9f));
    g.strokePath (curve, juce::PathStrokeType (1.4f));
}

// A band's threshold box, and its reduction box where one shows (else an empty one, which
// touches nothing).
std::array<juce::Rectangle<float>, 2> thresholdBoxes (const BandGraphGeometry& geo, const BandGraphSnapshot& snap, int b)
{
    const float xL = geo.x (snap.edges[b]), db = snap.bands[b].thresholdDb;
    return { thresholdTextBox (geo, db, xL), showsGainReduction (snap, b) ? gainReductionTextBox (geo, snap, b) : juce::Rectangle<float>() };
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
        bool fits = qf::measureTextWidth (thresholdFont(), thresholdText (snap.bands[b].thresholdDb)) <= numberRoom (geo, snap, b)
                    && ! (showsGainReduction (snap, b) && reductionReadout (geo, snap, b).count == 0);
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

// A reduction's readout on one plate, each piece in its channel's colour.
void paintReduction (juce::Graphics& g, const ReductionReadout& readout, juce::Rectangle<float> box)
{
    g.setColour (qf::kBg.withAlpha (kPlateAlpha));
    g.fillRoundedRectangle (box.withWidth (readout.width).expanded (kPlatePad, 0.0f), 2.0f);
    for (int i = 0; i < readout.count; ++i)
    {
        g.setColour (readout.channel[i] < 0 ? kOrange : kChannelInk[readout.channel[i]]);
        text (g, readout.pieces[i], box, juce::Justification::centredLeft);
        box.removeFromLeft (qf::measureTextWidth (g.getCurrentFont(), readout.pieces[i]) + ReductionReadout::kGap);
    }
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
        paintReduction (g, reductionReadout (geo, snap, b), gainReductionTextBox (geo, snap, b));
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
        const auto text = gainReductionTextBox (geo, snap, b).expanded (kPlatePad, 0.0f);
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

int reductionNumberAt (const BandGraphGeometry& geo, const BandGraphSnapshot& snap, juce::Point<float> p)
{
    const auto shown = numbersShown (geo, snap);
    for (int b = 0; b < params::kNumBands; ++b)
        if (shown.threshold[b] && showsGainReduction (snap, b)
            && gainReductionTextBox (geo, snap, b).withWidth (reductionReadout (geo, snap, b).width).expanded (kPlatePad, 0.0f).contains (p))
            return b;
    return -1;
}
} // namespace bandgraphpainter
