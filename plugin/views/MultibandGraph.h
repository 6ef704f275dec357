#pragma once

#include "BandGraphGeometry.h"
#include "BandGraphPainter.h"
#include "BandGraphSnapshot.h"
#include "LayerCache.h"
#include "ParameterTable.h"
#include "SpectrumAnalyser.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MultibandProcessor;
class PublishedValues;

// The band graph: a live spectrum of the input split into the five bands, each band's gain
// reduction, level fader, threshold and buttons, and draggable crossover markers. It
// changes the engine only through parameters, each change one host gesture.
class MultibandGraph : public juce::Component
{
public:
    using Drag = BandGraphDrag;

    // Reads its parameters from the processor and its meters from published.
    MultibandGraph (MultibandProcessor&, const PublishedValues& published);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // One analyser tick; repaints when the spectrum, a meter or a control shown has
    // changed since the last tick. The editor's refresh calls it every 33 ms.
    void tick();

    // Band edges in Hz, e[0..5]: 30, the four crossovers the engine uses (or the
    // parameters before it has run), 20000.
    void edges (float (&e)[params::kNumBands + 1]) const;
    // All five bands soloed.
    bool allSolo() const;

    Drag dragging() const noexcept { return drag; }
    // The crossover (0..3) or band (0..4) being dragged.
    int draggedIndex() const noexcept { return dragIndex; }

    // Everything a paint shows, read now.
    BandGraphSnapshot snapshot() const;

    SpectrumAnalyser analyser;

private:
    struct BandParameters
    {
        juce::RangedAudioParameter *threshold, *level, *bypass, *solo;
    };

    BandGraphGeometry geometry() const;
    static float valueOf (const juce::RangedAudioParameter&);
    static bool isOn (const juce::RangedAudioParameter&);
    void toggle (juce::RangedAudioParameter&);
    void beginDrag (Drag, int index, juce::RangedAudioParameter&);

    const PublishedValues& published;
    BandParameters bands[params::kNumBands];
    juce::RangedAudioParameter* crossovers[params::kNumCrossovers];
    juce::RangedAudioParameter& levelAll;

    Drag drag = Drag::none;
    int dragIndex = 0;
    BandGraphSnapshot lastTicked;
    bandgraphpainter::ReadingsArea readingsShown[params::kNumBands];
    juce::Rectangle<int> tickedBounds;
    juce::RangedAudioParameter* dragParameter = nullptr;
    qf::LayerCache background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandGraph)
};
