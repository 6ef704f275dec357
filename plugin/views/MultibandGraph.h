#pragma once

#include "BandGraphGeometry.h"
#include "SpectrumAnalyser.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MultibandProcessor;

// The band graph: a live spectrum of the input split into the five bands, each band's gain
// reduction, level fader, threshold and buttons, and draggable crossover markers. It
// changes the engine only through parameters, each change one host gesture.
class MultibandGraph : public juce::Component, public juce::Timer
{
public:
    static constexpr int kTickMs = 33;

    explicit MultibandGraph (MultibandProcessor&);
    ~MultibandGraph() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // One analyser tick, then a repaint. The timer calls it; so does the editor to warm up.
    void timerCallback() override;

    // Band edges in Hz, e[0..5]: 30, the four crossovers the engine uses (or the
    // parameters before it has run), 20000.
    void edges (float* e) const;
    // The per-band or per-crossover parameter prefix + (index + 1), or null.
    juce::RangedAudioParameter* param (const char* prefix, int index) const;
    // All five bands soloed.
    bool allSolo() const;

    SpectrumAnalyser analyser;
    int dragMode = 0;  // 0 nothing, 1 crossover, 2 threshold, 3 band level
    int dragIndex = 0; // the crossover (0..3) or band (0..4) being dragged
    juce::RangedAudioParameter* dragParam = nullptr;

private:
    BandGraphGeometry geometry() const;
    float valueOf (const char* prefix, int index) const;
    void toggle (juce::RangedAudioParameter*);
    void beginDrag (int mode, int index, juce::RangedAudioParameter*);

    MultibandProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandGraph)
};
