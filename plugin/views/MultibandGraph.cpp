#include "MultibandGraph.h"

#include "BandGraphPainter.h"
#include "MultibandProcessor.h"

MultibandGraph::MultibandGraph (MultibandProcessor& p) : processor (p)
{
    startTimer (kTickMs);
}

MultibandGraph::~MultibandGraph()
{
    stopTimer();
}

BandGraphGeometry MultibandGraph::geometry() const
{
    return { (float) getWidth(), (float) getHeight() };
}

juce::RangedAudioParameter* MultibandGraph::param (const char* prefix, int index) const
{
    return processor.apvts.getParameter (juce::String (prefix) + juce::String (index + 1));
}

float MultibandGraph::valueOf (const char* prefix, int index) const
{
    const auto* p = param (prefix, index);
    return p != nullptr ? p->convertFrom0to1 (p->getValue()) : 0.0f;
}

void MultibandGraph::edges (float* e) const
{
    e[0] = 30.0f;
    e[5] = 20000.0f;
    for (int j = 1; j <= 4; ++j)
    {
        const float hz = processor.crossoverFrequency (j - 1);
        e[j] = hz > 0.0f ? hz : valueOf ("xo", j - 1);
    }
}

bool MultibandGraph::allSolo() const
{
    for (int b = 0; b < 5; ++b)
    {
        const auto* solo = param ("solo", b);
        if (solo == nullptr || solo->getValue() < 0.5f)
            return false;
    }
    return true;
}

void MultibandGraph::timerCallback()
{
    float levels[5], reductions[5];
    for (int b = 0; b < 5; ++b)
    {
        levels[b] = processor.bandLevelDb[b].load();
        reductions[b] = processor.bandGainReductionDb[b].load();
    }
    analyser.tick (processor.analyserFifo, processor.analyserWritePos.load (std::memory_order_relaxed),
                   processor.engineSampleRate(), levels, reductions);
    repaint();
}

void MultibandGraph::paint (juce::Graphics& g)
{
    BandGraphSnapshot snap;
    edges (snap.edges);
    for (int b = 0; b < 5; ++b)
    {
        auto& band = snap.bands[b];
        band.bypassed = param ("byp", b) != nullptr && param ("byp", b)->getValue() > 0.5f;
        band.soloed = param ("solo", b) != nullptr && param ("solo", b)->getValue() > 0.5f;
        band.thresholdDb = valueOf ("thr", b);
        band.levelDb = valueOf ("lvl", b);
    }
    if (const auto* all = processor.apvts.getParameter ("lvlall"))
        snap.levelAllDb = all->convertFrom0to1 (all->getValue());
    snap.allSolo = allSolo();
    snap.dragMode = dragMode;
    snap.dragIndex = dragIndex;
    snap.spectrumDb = analyser.spectrumDb;
    snap.levelDisplayDb = analyser.levelDisplayDb;
    snap.grDisplayDb = analyser.grDisplayDb;
    bandgraphpainter::paint (g, geometry(), snap);
}

void MultibandGraph::mouseMove (const juce::MouseEvent& event)
{
    const auto geo = geometry();
    const auto p = event.position;
    float e[6];
    edges (e);

    for (int j = 1; j <= 4; ++j)
        if (geo.inCrossover (p, e[j]))
            return setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);

    for (int b = 0; b < 5; ++b)
    {
        const float xL = geo.x (e[b]), xR = geo.x (e[b + 1]);
        if (p.x < xL || p.x > xR)
            continue;
        if (geo.inFader (p, xR) || geo.nearThresholdOnHover (p, valueOf ("thr", b)))
            return setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    }
    setMouseCursor (juce::MouseCursor());
}

void MultibandGraph::toggle (juce::RangedAudioParameter* p)
{
    if (p == nullptr)
        return;
    p->beginChangeGesture();
    p->setValueNotifyingHost (p->getValue() > 0.5f ? 0.0f : 1.0f);
    p->endChangeGesture();
    repaint();
}

void MultibandGraph::beginDrag (int mode, int index, juce::RangedAudioParameter* p)
{
    dragMode = mode;
    dragIndex = index;
    dragParam = p;
    if (dragParam != nullptr)
        dragParam->beginChangeGesture();
}

void MultibandGraph::mouseDown (const juce::MouseEvent& event)
{
    dragMode = 0;
    const auto geo = geometry();
    const auto p = event.position;
    float e[6];
    edges (e);

    if (geo.inSoloAll (p))
    {
        const float target = allSolo() ? 0.0f : 1.0f;
        for (int b = 0; b < 5; ++b)
            if (auto* solo = param ("solo", b))
            {
                solo->beginChangeGesture();
                solo->setValueNotifyingHost (target);
                solo->endChangeGesture();
            }
        repaint();
        return;
    }

    for (int j = 1; j <= 4; ++j)
        if (geo.inCrossover (p, e[j]))
            return beginDrag (1, j - 1, param ("xo", j - 1));

    for (int b = 0; b < 5; ++b)
    {
        const float xL = geo.x (e[b]), xR = geo.x (e[b + 1]);
        if (p.x < xL || p.x > xR)
            continue;
        const float cx = (xL + xR) / 2.0f;

        if (geo.inSolo (p, cx))
            return toggle (param ("solo", b));
        if (geo.inBypass (p, cx))
            return toggle (param ("byp", b));
        if (geo.inFader (p, xR))
        {
            beginDrag (3, b, param ("lvl", b));
            // A press on the fader sets the level at once.
            return mouseDrag (event);
        }
        if (geo.nearThresholdOnPress (p, valueOf ("thr", b)))
            return beginDrag (2, b, param ("thr", b));
    }
}

void MultibandGraph::mouseDrag (const juce::MouseEvent& event)
{
    if (dragMode == 0 || dragParam == nullptr)
        return;

    const auto geo = geometry();
    const auto p = event.position;
    float value = 0.0f;

    if (dragMode == 1)
    {
        const float u = (p.x - 44.0f) / geo.plotW;
        value = u < 0.0f ? 30.0f : 30.0f * powf (666.666687f, std::min (u, 1.0f));
    }
    else if (dragMode == 2)
    {
        const float t = (p.y - 66.0f) * -60.0f / geo.plotH;
        value = t < -60.0f ? -60.0f : std::min (t, 0.0f);
    }
    else
    {
        // The fader shows "All Bands" plus the band's level on a -40..+12 dB scale.
        const float trackH = geo.trackHeight();
        const float m = (72.0f + trackH - p.y) * 52.0f / trackH - 40.0f;
        if (m <= -39.5f)
        {
            value = -40.0f;
        }
        else
        {
            const auto* all = processor.apvts.getParameter ("lvlall");
            const float levelAll = all != nullptr ? all->convertFrom0to1 (all->getValue()) : 0.0f;
            value = juce::jlimit (-39.8f, 12.0f, m - levelAll);
        }
    }

    dragParam->setValueNotifyingHost (dragParam->convertTo0to1 (value));
    repaint();
}

void MultibandGraph::mouseUp (const juce::MouseEvent&)
{
    if (dragMode != 0 && dragParam != nullptr)
        dragParam->endChangeGesture();
    dragMode = 0;
    dragParam = nullptr;
    repaint();
}
