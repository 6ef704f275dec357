#include "BandGraphPainter.h"
#include "SpectrumAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// The analyser's readings for one frame; a snapshot points into them.
struct Readings
{
    float spectrumDb[SpectrumAnalyser::kPoints];
    float levelDb[params::kNumBands];
    float grDb[params::kNumBands];

    Readings()
    {
        for (int i = 0; i < SpectrumAnalyser::kPoints; ++i)
            spectrumDb[i] = -40.0f + 8.0f * std::sin ((float) i * 0.05f);
        std::fill (std::begin (levelDb), std::end (levelDb), -30.0f);
        std::fill (std::begin (grDb), std::end (grDb), 0.0f);
    }
};

BandGraphSnapshot snapshotOf (const Readings& r)
{
    BandGraphSnapshot snap;
    const float edges[] = { 30.0f, 160.0f, 800.0f, 4000.0f, 11000.0f, 20000.0f };
    std::copy (std::begin (edges), std::end (edges), std::begin (snap.edges));
    for (auto& band : snap.bands)
        band = { false, false, -18.0f, 0.0f };
    snap.bands[3].bypassed = true;
    snap.spectrumDb = r.spectrumDb;
    snap.levelDisplayDb = r.levelDb;
    snap.grDisplayDb = r.grDb;
    return snap;
}

juce::Image paintGraph (const BandGraphGeometry& geo, const BandGraphSnapshot& snap)
{
    juce::Image image (juce::Image::RGB, (int) geo.pw + 20, (int) geo.ph + 8, true);
    juce::Graphics g (image);
    bandgraphpainter::paintBackground (g, geo);
    bandgraphpainter::paintReadingsAndControls (g, geo, snap);
    return image;
}
} // namespace

// The graph repaints only the readings' areas when only readings change: every pixel such
// a change touches must lie in a band's area before or after it.
TEST (BandGraphReadings, ChangeNoPixelOutsideTheirAreas)
{
    struct Case { const char* what; std::function<void (Readings&)> change; bool shows = true; };
    const Case cases[] = {
        { "spectrum changes shape", [] (Readings& r) { for (int i = 0; i < SpectrumAnalyser::kPoints; ++i) r.spectrumDb[i] += 0.05f * (float) i; } },
        { "a trough deepens", [] (Readings& r) { r.spectrumDb[60] -= 20.0f; r.spectrumDb[300] -= 30.0f; } },
        { "reduction deepens", [] (Readings& r) { r.grDb[2] = 9.0f; } },
        { "one band louder", [] (Readings& r) { r.levelDb[1] = -6.0f; } },
        { "gain reduction shows", [] (Readings& r) { r.grDb[0] = 4.5f; r.grDb[2] = 12.0f; } },
        { "bypassed band's reduction", [] (Readings& r) { r.grDb[3] = 4.5f; }, false },
        { "a band falls silent", [] (Readings& r) { r.levelDb[4] = -120.0f; } },
        { "level above the plot", [] (Readings& r) { r.levelDb[2] = 3.0f; } },
    };

    const BandGraphGeometry geo (780.0f, 318.0f);
    for (const auto& c : cases)
    {
        Readings before, after;
        before.grDb[2] = 2.0f;
        after.grDb[2] = 2.0f;
        c.change (after);
        const auto a = snapshotOf (before), b = snapshotOf (after);

        juce::RectangleList<float> repainted;
        for (int band = 0; band < params::kNumBands; ++band)
            repainted.add (bandgraphpainter::changedArea (bandgraphpainter::readingsArea (geo, a, band),
                                                          bandgraphpainter::readingsArea (geo, b, band))
                               .getSmallestIntegerContainer().toFloat());

        const auto imageA = paintGraph (geo, a), imageB = paintGraph (geo, b);
        int changed = 0, outside = 0;
        for (int y = 0; y < imageA.getHeight(); ++y)
            for (int x = 0; x < imageA.getWidth(); ++x)
                if (imageA.getPixelAt (x, y) != imageB.getPixelAt (x, y))
                {
                    ++changed;
                    outside += repainted.containsPoint ({ (float) x + 0.5f, (float) y + 0.5f }) ? 0 : 1;
                }
        EXPECT_EQ (outside, 0) << c.what;
        EXPECT_EQ (changed > 0, c.shows) << c.what;
    }
}

// A band's readings reach from its level down to the lowest point of its curve (or strip);
// the fill beneath reaches the plot's bottom, and a band that shows nothing has no area.
TEST (BandGraphReadings, AreaOfAQuietBandLeavesTheTopOfThePlot)
{
    Readings quiet;
    const BandGraphGeometry geo (780.0f, 318.0f);
    const auto area = bandgraphpainter::readingsArea (geo, snapshotOf (quiet), 0);
    EXPECT_TRUE (area.curveShown);
    EXPECT_NEAR (area.column.getY(), geo.y (-30.0f) - 1.5f, 0.01f);
    EXPECT_NEAR (area.column.getBottom(), geo.bottom + 1.5f, 0.01f);
    EXPECT_NEAR (area.outline.getY(), area.column.getY(), 0.01f);
    // The slice's peak (-32 dB) stands at -30 dB, so its trough (-48 dB) at -46 dB.
    EXPECT_NEAR (area.outline.getBottom(), geo.y (-46.0f) + 1.5f, 0.05f);

    quiet.levelDb[0] = -120.0f;
    const auto silent = bandgraphpainter::readingsArea (geo, snapshotOf (quiet), 0);
    EXPECT_FALSE (silent.curveShown);
    EXPECT_TRUE (silent.column.isEmpty());
    // Falling silent clears the whole column.
    EXPECT_EQ (bandgraphpainter::changedArea (area, silent), area.column);
}
