#pragma once

#include "BandGraphGeometry.h"
#include "BandGraphPainter.h"
#include "BandGraphSnapshot.h"
#include "EntryField.h"
#include "LayerCache.h"
#include "ParameterTable.h"
#include "SpectrumAnalyser.h"
#include "ThresholdGestures.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MultibandProcessor;
class PublishedValues;

// The band graph: a live spectrum of the input split into the five bands, each band's gain
// reduction, level fader, threshold and buttons, and draggable crossover markers. It
// changes the engine only through parameters, each change one host gesture. The handles
// (thresholds, faders, crossovers) take the knobs' gestures: drag (Shift for fine),
// double-click or Alt/Ctrl-click to reset, the wheel (Shift for fine); hovering one
// shows its name and value; a double-click on a number opens it for typing, and where a
// number is drawn it takes the mouse from the threshold line. With Link on, each gesture
// on a threshold moves them all.
class MultibandGraph : public juce::Component, public juce::TooltipClient
{
public:
    using Drag = BandGraphDrag;

    // Reads its parameters from the processor and its meters from published.
    MultibandGraph (MultibandProcessor&, const PublishedValues& published);
    ~MultibandGraph() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    juce::String getTooltip() override;

    // The field a double-clicked number opened for typing, if one is open.
    qf::EntryField* getValueEntry() noexcept { return valueEntry.get(); }

    // A Shift drag or wheel moves this much of a plain one.
    static constexpr float kFine = 0.1f;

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

    // A band's lowest level that is not off: one step above it.
    static constexpr float kLowestOnDb = -39.8f;

    // What is under a point: a handle with its parameter, or nothing.
    struct Target
    {
        Drag kind = Drag::none;
        int index = 0;
        juce::RangedAudioParameter* parameter = nullptr;
    };
    // onPress: the threshold line's wider grip for a press than for hovering.
    Target handleAt (juce::Point<float>, bool onPress) const;
    // A band's S or ON button under a point: its parameter, or nullptr.
    juce::RangedAudioParameter* bandButtonAt (juce::Point<float>) const;
    // The value a drag of kind puts at point p.
    float valueAt (Drag kind, juce::Point<float> p) const;
    // One whole gesture on the target's parameter (the linked thresholds for a threshold).
    void setOnce (const Target&, float value);
    // Moves the dragged handle's parameter within its open gesture.
    void dragTo (float value);
    void resetToDefault (const Target&);
    void openValueEntry (const Target&, juce::Rectangle<float> over);
    // Takes the typed text: a number in the value's own units (a level as the fader
    // shows it, "OFF" for off; a frequency in Hz or with "k"); text with no number in it
    // changes nothing.
    void closeValueEntry (bool take);

    BandGraphGeometry geometry() const;
    static float valueOf (const juce::RangedAudioParameter&);
    static bool isOn (const juce::RangedAudioParameter&);
    void toggle (juce::RangedAudioParameter&);
    void beginDrag (Drag, int index, juce::RangedAudioParameter&);

    const PublishedValues& published;
    BandParameters bands[params::kNumBands];
    juce::RangedAudioParameter* crossovers[params::kNumCrossovers];
    juce::RangedAudioParameter& levelAll;
    juce::RangedAudioParameter& globalBypass;
    const MultibandProcessor& processor;
    ThresholdGestures thresholdGestures;

    Drag drag = Drag::none;
    int dragIndex = 0;
    BandGraphSnapshot lastTicked;
    bandgraphpainter::ReadingsArea readingsShown[params::kNumBands];
    juce::Rectangle<int> tickedBounds;
    juce::RangedAudioParameter* dragParameter = nullptr;
    // Where the drag has taken the handle, which lags the mouse while Shift is down.
    juce::Point<float> dragPoint, lastMouse;
    juce::Point<float> hoverPoint { -1.0f, -1.0f };
    // The number under a click's first press, for the double-click it may begin.
    bandgraphpainter::ReadoutHit numberAtFirstPress;
    std::unique_ptr<qf::EntryField> valueEntry;
    Target entryTarget;
    qf::LayerCache background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandGraph)
};
