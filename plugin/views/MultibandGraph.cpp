#include "MultibandGraph.h"

#include "BandGraphPainter.h"
#include "MultibandProcessor.h"

// The analyser windows exactly the ring the engine fills.
static_assert (SpectrumAnalyser::kSize == PublishedValues::kAnalyserRingSize);

MultibandGraph::MultibandGraph (MultibandProcessor& processor, const PublishedValues& values)
    : published (values), levelAll (processor.parameter (params::kLevelAll))
{
    for (int b = 0; b < params::kNumBands; ++b)
        bands[b] = { &processor.parameter (params::kThreshold, b), &processor.parameter (params::kLevel, b),
                     &processor.parameter (params::kBandBypass, b), &processor.parameter (params::kSolo, b) };
    for (int j = 0; j < params::kNumCrossovers; ++j)
        crossovers[j] = &processor.parameter (params::kCrossover, j);
    setOpaque (true);
}

BandGraphGeometry MultibandGraph::geometry() const
{
    return { (float) getWidth(), (float) getHeight() };
}

float MultibandGraph::valueOf (const juce::RangedAudioParameter& p)
{
    return p.convertFrom0to1 (p.getValue());
}

bool MultibandGraph::isOn (const juce::RangedAudioParameter& p)
{
    return params::isOn (valueOf (p));
}

void MultibandGraph::edges (float (&e)[params::kNumBands + 1]) const
{
    e[0] = BandGraphGeometry::kLowestHz;
    e[params::kNumBands] = BandGraphGeometry::kHighestHz;
    for (int j = 0; j < params::kNumCrossovers; ++j)
    {
        const float hz = published.crossoverHz (j);
        e[j + 1] = hz > 0.0f ? hz : valueOf (*crossovers[j]);
    }
}

bool MultibandGraph::allSolo() const
{
    for (const auto& band : bands)
        if (! isOn (*band.solo))
            return false;
    return true;
}

void MultibandGraph::tick()
{
    float levels[params::kNumBands], reductions[params::kNumBands];
    for (int b = 0; b < params::kNumBands; ++b)
    {
        levels[b] = published.bandLevelDb (b);
        reductions[b] = published.bandGainReductionDb (b);
    }
    const bool readingsMoved = analyser.tick (published.analyserRing(), published.analyserWritePos(),
                                              published.sampleRate(), levels, reductions);
    // Host automation moves controls too; with nothing moving, nothing is repainted, and
    // readings alone repaint only where each band's readings moved.
    const auto now = snapshot();
    const auto geo = geometry();
    const bool controlsMoved = ! now.sameControls (lastTicked);
    if (controlsMoved)
        repaint();
    // With nothing moved, at the same size, the areas are as they were.
    const bool areasMoved = readingsMoved || controlsMoved || getLocalBounds() != tickedBounds;
    tickedBounds = getLocalBounds();
    if (areasMoved)
    {
        const auto moved = bandgraphpainter::advanceReadings (geo, now, readingsShown);
        if (! controlsMoved && ! moved.isEmpty())
            repaint (moved.getSmallestIntegerContainer());
    }
    lastTicked = now;
}

BandGraphSnapshot MultibandGraph::snapshot() const
{
    BandGraphSnapshot snap;
    edges (snap.edges);
    for (int b = 0; b < params::kNumBands; ++b)
    {
        auto& band = snap.bands[b];
        band.bypassed = isOn (*bands[b].bypass);
        band.soloed = isOn (*bands[b].solo);
        band.thresholdDb = valueOf (*bands[b].threshold);
        band.levelDb = valueOf (*bands[b].level);
    }
    snap.levelAllDb = valueOf (levelAll);
    snap.allSolo = allSolo();
    snap.drag = drag;
    snap.dragIndex = dragIndex;
    snap.spectrumDb = analyser.spectrumDb;
    snap.levelDisplayDb = analyser.levelDisplayDb;
    snap.grDisplayDb = analyser.grDisplayDb;
    return snap;
}

void MultibandGraph::paint (juce::Graphics& g)
{
    // Opaque (it draws the window's background), so its 33 ms repaints stop at it instead
    // of repainting the window beneath.
    const auto geo = geometry();
    background.draw (g, getLocalBounds(), [&geo] (juce::Graphics& layer) { bandgraphpainter::paintBackground (layer, geo); });
    bandgraphpainter::paintReadingsAndControls (g, geo, snapshot());
}

void MultibandGraph::mouseMove (const juce::MouseEvent& event)
{
    const auto geo = geometry();
    const auto p = event.position;
    float e[params::kNumBands + 1];
    edges (e);

    for (int j = 1; j <= params::kNumCrossovers; ++j)
        if (geo.inCrossover (p, e[j]))
            return setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);

    for (int b = 0; b < params::kNumBands; ++b)
    {
        const float xL = geo.x (e[b]), xR = geo.x (e[b + 1]);
        if (p.x < xL || p.x > xR)
            continue;
        if (geo.inFader (p, xR) || geo.nearThresholdOnHover (p, valueOf (*bands[b].threshold)))
            return setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    }
    setMouseCursor (juce::MouseCursor());
}

void MultibandGraph::toggle (juce::RangedAudioParameter& p)
{
    p.beginChangeGesture();
    p.setValueNotifyingHost (isOn (p) ? 0.0f : 1.0f);
    p.endChangeGesture();
    repaint();
}

void MultibandGraph::beginDrag (Drag what, int index, juce::RangedAudioParameter& p)
{
    drag = what;
    dragIndex = index;
    dragParameter = &p;
    dragParameter->beginChangeGesture();
}

void MultibandGraph::mouseDown (const juce::MouseEvent& event)
{
    drag = Drag::none;
    const auto geo = geometry();
    const auto p = event.position;
    float e[params::kNumBands + 1];
    edges (e);

    if (geo.inSoloAll (p))
    {
        const float target = allSolo() ? 0.0f : 1.0f;
        for (auto& band : bands)
        {
            band.solo->beginChangeGesture();
            band.solo->setValueNotifyingHost (target);
            band.solo->endChangeGesture();
        }
        repaint();
        return;
    }

    for (int j = 1; j <= params::kNumCrossovers; ++j)
        if (geo.inCrossover (p, e[j]))
            return beginDrag (Drag::crossover, j - 1, *crossovers[j - 1]);

    for (int b = 0; b < params::kNumBands; ++b)
    {
        const float xL = geo.x (e[b]), xR = geo.x (e[b + 1]);
        if (p.x < xL || p.x > xR)
            continue;
        const float cx = (xL + xR) / 2.0f;

        if (geo.inSolo (p, cx))
            return toggle (*bands[b].solo);
        if (geo.inBypass (p, cx))
            return toggle (*bands[b].bypass);
        if (geo.inFader (p, xR))
        {
            beginDrag (Drag::level, b, *bands[b].level);
            // A press on the fader sets the level at once.
            return mouseDrag (event);
        }
        if (geo.nearThresholdOnPress (p, valueOf (*bands[b].threshold)))
            return beginDrag (Drag::threshold, b, *bands[b].threshold);
    }
}

void MultibandGraph::mouseDrag (const juce::MouseEvent& event)
{
    if (drag == Drag::none || dragParameter == nullptr)
        return;

    const auto geo = geometry();
    const auto p = event.position;
    float value = 0.0f;

    switch (drag)
    {
        case Drag::crossover:
            value = geo.hzAt (p.x);
            break;
        case Drag::threshold:
            value = geo.dbAt (p.y);
            break;
        case Drag::level:
        {
            // Near the bottom of the track the band turns off; above it the level is what
            // the fader shows less "All Bands", kept just above off.
            constexpr float kOffBelowDb = -39.5f;
            constexpr float kLowestOnDb = -39.8f; // one step above off
            const float shown = geo.faderDbAt (p.y);
            const auto& range = params::kLevel.range();
            value = shown <= kOffBelowDb ? range.min
                                         : juce::jlimit (kLowestOnDb, range.max, shown - valueOf (levelAll));
            break;
        }
        case Drag::none:
            return;
    }

    dragParameter->setValueNotifyingHost (dragParameter->convertTo0to1 (value));
    repaint();
}

void MultibandGraph::mouseUp (const juce::MouseEvent&)
{
    if (drag != Drag::none && dragParameter != nullptr)
        dragParameter->endChangeGesture();
    drag = Drag::none;
    dragParameter = nullptr;
    repaint();
}
