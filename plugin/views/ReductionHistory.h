#pragma once

#include "ParameterTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class PublishedValues;

// Each band's gain reduction over the last six seconds, scrolling left: what the
// compressors did, read at a glance beside the loudness. A panel per band, Low to High,
// with the reduction hanging from 0 dB at the top in the colour the graph gives it, on
// one scale for all five that holds the largest reduction shown: the next whole step of
// kScaleStepDb above it, kMaxScaleDb at most. A strip of its own rather than behind each band in the graph: there the analyser
// and the threshold lines already fill the band, and six seconds need a width the narrow
// bands do not have. Painting allocates nothing. Message thread.
class ReductionHistory : public juce::Component
{
public:
    static constexpr int kColumns = 180; // six seconds at the window's 33 ms refresh
    static constexpr float kScaleStepDb = 3.0f, kMaxScaleDb = 48.0f;
    static constexpr int kPanelGap = 6;

    explicit ReductionHistory (const PublishedValues&);

    // One refresh: takes the bands' reduction of the moment, or none while the plug-in is
    // bypassed (what the host is told then), and repaints while a trace moves.
    void tick (bool bypassed);
    void paint (juce::Graphics&) override;

    // Reduction of band b in dB, `ago` refreshes back (0: the latest).
    float reductionDb (int band, int ago) const noexcept;
    // The reduction in dB at the panels' bottom.
    float scaleDb() const noexcept { return scale; }
    // Band b's panel, in the history's own pixels.
    juce::Rectangle<int> panel (int band) const noexcept;

private:
    const PublishedValues& published;
    std::array<std::array<float, params::kNumBands>, kColumns> history {};
    int next = 0;
    int reducingColumns = 0; // columns where some band reduces
    float scale = kScaleStepDb;
};
