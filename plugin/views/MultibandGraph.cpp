#include "MultibandGraph.h"

#include "BandGraphPainter.h"
#include "Fonts.h"
#include "MultibandProcessor.h"
#include "ViewStyle.h"

// The analyser windows exactly the ring the engine fills.
static_assert (SpectrumAnalyser::kSize == PublishedValues::kAnalyserRingSize);

MultibandGraph::MultibandGraph (MultibandProcessor& p, const PublishedValues& values)
    : published (values),
      levelAll (p.parameter (params::kLevelAll)),
      globalBypass (p.parameter (params::kBypass)),
      processor (p),
      thresholdGestures (p.apvts)
{
    for (int b = 0; b < params::kNumBands; ++b)
        bands[b] = { &p.parameter (params::kThreshold, b), &p.parameter (params::kLevel, b),
                     &p.parameter (params::kBandBypass, b), &p.parameter (params::kSolo, b) };
    for (int j = 0; j < params::kNumCrossovers; ++j)
        crossovers[j] = &p.parameter (params::kCrossover, j);
    setOpaque (true);
}

MultibandGraph::~MultibandGraph()
{
    // A field still open goes without taking its text.
    if (valueEntry != nullptr)
        valueEntry->onApply = nullptr;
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
    SpectrumAnalyser::BandReadings readings;
    // Bypassed, nothing is reduced: the readings fall back and rest, as the host's do.
    const bool bypassed = isOn (globalBypass);
    for (int b = 0; b < params::kNumBands; ++b)
    {
        readings.levelDb[b] = published.bandLevelDb (b);
        readings.gainReductionDb[b] = bypassed ? 0.0f : published.bandGainReductionDb (b);
        for (int c = 0; c < SpectrumAnalyser::kChannels; ++c)
            readings.channelGainReductionDb[c][b] = bypassed ? 0.0f : published.bandGainReductionDb (b, c);
    }
    const bool readingsMoved = analyser.tick (published.analyserRing(), published.analyserWritePos(), published.sampleRate(), readings);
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
    snap.channelGrDisplayDb = analyser.channelGrDisplayDb;
    snap.channels = detectorchannels::of (processor.readParameters().stereo);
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

MultibandGraph::Target MultibandGraph::handleAt (juce::Point<float> p, bool onPress) const
{
    const auto geo = geometry();
    float e[params::kNumBands + 1];
    edges (e);

    for (int j = 1; j <= params::kNumCrossovers; ++j)
        if (geo.inCrossover (p, e[j]))
            return { Drag::crossover, j - 1, crossovers[j - 1] };

    for (int b = 0; b < params::kNumBands; ++b)
    {
        const float xL = geo.x (e[b]), xR = geo.x (e[b + 1]);
        if (p.x < xL || p.x > xR)
            continue;
        const float cx = (xL + xR) / 2.0f;
        if (BandGraphGeometry::holdsBandButtons (xL, xR) && (geo.inSolo (p, cx) || geo.inBypass (p, cx)))
            return {};
        if (geo.inFader (p, xR))
            return { Drag::level, b, bands[b].level };
        // Where a number is drawn, a double-click opens it for typing: the line beneath
        // gives way, so no press there moves a threshold (or, linked, all five).
        const float threshold = valueOf (*bands[b].threshold);
        if ((onPress ? geo.nearThresholdOnPress (p, threshold) : geo.nearThresholdOnHover (p, threshold))
            && bandgraphpainter::readoutAt (geo, snapshot(), p).kind == Drag::none)
            return { Drag::threshold, b, bands[b].threshold };
    }
    return {};
}

float MultibandGraph::valueAt (Drag kind, juce::Point<float> p) const
{
    const auto geo = geometry();
    switch (kind)
    {
        case Drag::crossover:
            return geo.hzAt (p.x);
        case Drag::threshold:
            return geo.dbAt (p.y);
        case Drag::level:
        {
            // Near the bottom of the track the band turns off; above it the level is what
            // the fader shows less "All Bands", kept just above off.
            constexpr float kOffBelowDb = -39.5f;
            const float shown = geo.faderDbAt (p.y);
            const auto& range = params::kLevel.range();
            return shown <= kOffBelowDb ? range.min : juce::jlimit (kLowestOnDb, range.max, shown - valueOf (levelAll));
        }
        case Drag::none:
            break;
    }
    return 0.0f;
}

void MultibandGraph::setOnce (const Target& target, float value)
{
    if (target.kind == Drag::threshold)
    {
        thresholdGestures.setOnce (target.index, value);
    }
    else
    {
        auto& p = *target.parameter;
        p.beginChangeGesture();
        p.setValueNotifyingHost (p.convertTo0to1 (value));
        p.endChangeGesture();
    }
    repaint();
}

void MultibandGraph::dragTo (float value)
{
    if (drag == Drag::threshold)
        thresholdGestures.moveTo (value);
    else
        dragParameter->setValueNotifyingHost (dragParameter->convertTo0to1 (value));
    repaint();
}

void MultibandGraph::resetToDefault (const Target& target)
{
    auto& p = *target.parameter;
    const float value = p.convertFrom0to1 (p.getDefaultValue());
    // Inside a drag of the same handle (a double-click's second press) the open gesture
    // takes it.
    if (dragParameter == &p)
        return dragTo (value);
    setOnce (target, value);
}

void MultibandGraph::mouseMove (const juce::MouseEvent& event)
{
    hoverPoint = event.position;
    switch (handleAt (event.position, false).kind)
    {
        case Drag::crossover:
            return setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
        case Drag::threshold:
        case Drag::level:
            return setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        case Drag::none:
            break;
    }
    setMouseCursor (juce::MouseCursor());
}

juce::String MultibandGraph::getTooltip()
{
    // Where a mode has two detectors, a reduction's number says which figure is which.
    if (const auto snap = snapshot(); drag == Drag::none && snap.channels != nullptr)
        if (const int b = bandgraphpainter::reductionNumberAt (geometry(), snap, hoverPoint); b >= 0)
        {
            juce::String tip = juce::String (kBandCaptions[b]) + " gain reduction:";
            for (int c = 0; c < DetectorChannels::kCount; ++c)
                tip << (c == 0 ? " " : ", ") << snap.channels->names[c] << " " << juce::String (snap.channelGrDisplayDb[c][b], 1) << " dB";
            return tip;
        }
    if (drag == Drag::none && geometry().inSoloAll (hoverPoint))
        return allSolo() ? "Solo All: clear every solo" : "Solo All: solo every band";
    if (auto* button = drag == Drag::none ? bandButtonAt (hoverPoint) : nullptr)
        return button->getName (64) + ": " + button->getCurrentValueAsText();
    const auto target = drag != Drag::none ? Target { drag, dragIndex, dragParameter } : handleAt (hoverPoint, false);
    if (target.parameter == nullptr)
        return {};
    const auto& p = *target.parameter;
    if (target.kind == Drag::crossover)
        return p.getName (64) + ": " + bandgraphpainter::crossoverLabel (valueOf (p));
    // A level's own text has no unit beside its number ("OFF" needs none).
    const auto text = p.getCurrentValueAsText();
    const auto unit = target.kind == Drag::level ? juce::String (params::unitText (params::kLevel.unit)) : p.getLabel();
    return p.getName (64) + ": " + text + (unit.isEmpty() || ! text.containsAnyOf ("0123456789") ? "" : " " + unit);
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
    if (what == Drag::threshold)
        thresholdGestures.begin (index);
    else
        dragParameter->beginChangeGesture();
}

void MultibandGraph::mouseDown (const juce::MouseEvent& event)
{
    // A press without the last one's release (a lost mouse-up) ends that drag first.
    if (dragParameter != nullptr)
        mouseUp (event);
    const auto geo = geometry();
    const auto p = event.position;
    dragPoint = lastMouse = p;
    if (event.getNumberOfClicks() <= 1)
        numberAtFirstPress = bandgraphpainter::readoutAt (geo, snapshot(), p);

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

    if (const auto target = handleAt (p, true); target.parameter != nullptr)
    {
        if (event.mods.isAltDown() || event.mods.isCtrlDown())
            return resetToDefault (target);
        beginDrag (target.kind, target.index, *target.parameter);
        // A press on the fader sets the level at once.
        if (target.kind == Drag::level)
            mouseDrag (event);
        return;
    }

    if (auto* button = bandButtonAt (p))
        toggle (*button);
}

juce::RangedAudioParameter* MultibandGraph::bandButtonAt (juce::Point<float> p) const
{
    const auto geo = geometry();
    float e[params::kNumBands + 1];
    edges (e);
    for (int b = 0; b < params::kNumBands; ++b)
    {
        const float xL = geo.x (e[b]), xR = geo.x (e[b + 1]);
        if (p.x < xL || p.x > xR || ! BandGraphGeometry::holdsBandButtons (xL, xR))
            continue;
        const float cx = (xL + xR) / 2.0f;
        if (geo.inSolo (p, cx))
            return bands[b].solo;
        if (geo.inBypass (p, cx))
            return bands[b].bypass;
    }
    return nullptr;
}

void MultibandGraph::mouseDrag (const juce::MouseEvent& event)
{
    if (drag == Drag::none || dragParameter == nullptr)
        return;
    // The handle follows the mouse's movement, a tenth of it with Shift, so pressing or
    // letting go of Shift never makes it jump.
    const auto moved = event.position - lastMouse;
    lastMouse = event.position;
    dragPoint += moved * (event.mods.isShiftDown() ? kFine : 1.0f);
    dragTo (valueAt (drag, dragPoint));
}

void MultibandGraph::mouseUp (const juce::MouseEvent&)
{
    if (drag == Drag::threshold)
        thresholdGestures.end();
    else if (drag != Drag::none && dragParameter != nullptr)
        dragParameter->endChangeGesture();
    drag = Drag::none;
    dragParameter = nullptr;
    repaint();
}

void MultibandGraph::mouseDoubleClick (const juce::MouseEvent& event)
{
    // A double-click that began on a number opens it, though its second press may have
    // strayed onto the line beneath (JUCE allows them 8 px apart).
    auto number = bandgraphpainter::readoutAt (geometry(), snapshot(), event.position);
    if (number.kind == Drag::none)
        number = numberAtFirstPress;
    if (number.kind != Drag::none)
    {
        // The second press may have grabbed the handle under the number.
        if (dragParameter != nullptr)
            mouseUp (event);
        const auto parameter = number.kind == Drag::crossover ? crossovers[number.index]
                             : number.kind == Drag::level     ? bands[number.index].level
                                                              : bands[number.index].threshold;
        return openValueEntry ({ number.kind, number.index, parameter }, number.box);
    }
    if (const auto target = handleAt (event.position, true); target.parameter != nullptr)
        resetToDefault (target);
}

void MultibandGraph::openValueEntry (const Target& target, juce::Rectangle<float> over)
{
    entryTarget = target;
    valueEntry = std::make_unique<qf::EntryField>();
    auto& field = *valueEntry;
    field.setFont (qf::makeFont (12.0f, false));
    field.setJustification (juce::Justification::centredLeft);
    const auto value = valueOf (*target.parameter);
    field.setText (target.kind == Drag::level ? (value <= params::kLevel.offAtOrBelow ? juce::String ("OFF") : juce::String (value + valueOf (levelAll), 1))
                                              : target.parameter->getCurrentValueAsText(),
                   false);
    field.onApply = [this] { closeValueEntry (true); };
    field.onCancel = [this] { closeValueEntry (false); };
    addChildComponent (field);
    field.setBounds (over.withSizeKeepingCentre (std::max (over.getWidth(), 60.0f), 18.0f).getSmallestIntegerContainer());
    field.open();
}

void MultibandGraph::closeValueEntry (bool take)
{
    if (valueEntry == nullptr)
        return;
    // Closing may move the focus or end the modal state, which would close it again.
    const auto entry = std::move (valueEntry);
    const auto text = entry->getText().trim();
    removeChildComponent (entry.get());
    if (! take || entryTarget.parameter == nullptr)
        return;
    auto& p = *entryTarget.parameter;
    const auto& range = p.getNormalisableRange();
    if (entryTarget.kind == Drag::level && text.containsIgnoreCase ("off"))
        return setOnce (entryTarget, range.start);
    if (! text.containsAnyOf ("0123456789"))
        return;
    float value = text.getFloatValue();
    if (entryTarget.kind == Drag::crossover && text.containsIgnoreCase ("k"))
        value *= 1000.0f;
    if (entryTarget.kind == Drag::level)
        value = juce::jlimit (kLowestOnDb, range.end, value - valueOf (levelAll)); // a typed level stays on
    setOnce (entryTarget, juce::jlimit (range.start, range.end, value));
}

void MultibandGraph::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (drag != Drag::none)
        return;
    auto target = handleAt (event.position, true);
    // Anywhere else in a band's plot the wheel moves its threshold.
    if (target.parameter == nullptr && geometry().plotArea().contains (event.position))
    {
        float e[params::kNumBands + 1];
        edges (e);
        for (int b = 0; b < params::kNumBands; ++b)
            if (event.position.x >= geometry().x (e[b]) && event.position.x <= geometry().x (e[b + 1]))
                target = { Drag::threshold, b, bands[b].threshold };
    }
    if (target.parameter == nullptr)
        return;

    const float notches = (wheel.isReversed ? -wheel.deltaY : wheel.deltaY) * (event.mods.isShiftDown() ? kFine : 1.0f);
    auto& p = *target.parameter;
    const float value = valueOf (p);
    // About 2 dB, or a fifth of an octave, for a notch of a common wheel (0.2).
    const float next = target.kind == Drag::crossover ? value * std::exp2 (notches) : value + 10.0f * notches;
    // Each notch is a gesture of its own; the edit history makes one step of the turn.
    setOnce (target, juce::jlimit (p.getNormalisableRange().start, p.getNormalisableRange().end, next));
}

