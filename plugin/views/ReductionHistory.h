#pragma once

#include "ParameterTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class PublishedValues;

// Each band's gain reduction over the last six seconds, a trace per band in its colour,
// 0 dB at the top and kRangeDb at the bottom, scrolling left: what the compressors did,
// read at a glance beside the loudness. A strip of its own rather than behind each band in
// the graph: there the analyser and the threshold lines already fill the band, and six
// seconds need a width the narrow bands do not have. Painting allocates nothing.
class ReductionHistory : public juce::Component
{
public:
    static constexpr int kColumns = 180; // six seconds at the window's 33 ms refresh
    static constexpr float kRangeDb = 12.0f;

    explicit ReductionHistory (const PublishedValues&);

    // One refresh: takes the bands' reduction of the moment and repaints.
    void tick();
    void paint (juce::Graphics&) override;

    // Reduction of band b, `ago` refreshes back (0: the latest).
    float reductionDb (int band, int ago) const noexcept;

private:
    const PublishedValues& published;
    std::array<std::array<float, params::kNumBands>, kColumns> history {};
    int next = 0;
    int reducingColumns = 0; // columns where some band reduces
};
