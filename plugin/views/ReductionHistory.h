#pragma once

#include "DetectorChannels.h"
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
// bands do not have. Where the stereo mode has two detectors (left and right, or mid and
// side) and a band's two reductions differ, its panel draws both traces, each in its
// channel's colour, the shallower above the deeper. Painting allocates nothing. Message
// thread.
class ReductionHistory : public juce::Component
{
public:
    static constexpr int kColumns = 180; // six seconds at the window's 33 ms refresh
    static constexpr float kScaleStepDb = 3.0f, kMaxScaleDb = 48.0f;
    static constexpr int kPanelGap = 6;

    explicit ReductionHistory (const PublishedValues&);

    // One refresh: takes the bands' reduction of the moment, or none while the plug-in is
    // bypassed (what the host is told then), and repaints while a trace moves or the
    // detectors' channels (nullptr: one, Linked) change.
    void tick (bool bypassed, const DetectorChannels* channels);
    void paint (juce::Graphics&) override;

    // Reduction of band b in dB, `ago` refreshes back (0: the latest).
    float reductionDb (int band, int ago) const noexcept;
    // The same on detector channel c (0..1).
    float reductionDb (int band, int channel, int ago) const noexcept;
    // The detectors' channels the traces are drawn for, nullptr for one.
    const DetectorChannels* channels() const noexcept { return shownChannels; }
    // Whether some panel draws two traces: the channels' reductions differ somewhere in it.
    bool drawsTwoTraces() const noexcept { return twoTraces; }
    // The reduction in dB at the panels' bottom.
    float scaleDb() const noexcept { return scale; }
    // Band b's panel, in the history's own pixels.
    juce::Rectangle<int> panel (int band) const noexcept;

private:
    const PublishedValues& published;
    // One refresh's reductions: each band's, and each band's on each detector channel.
    struct Column
    {
        std::array<float, params::kNumBands> band {};
        std::array<std::array<float, params::kNumBands>, DetectorChannels::kCount> channel {};
    };
    const Column& column (int ago) const noexcept;

    std::array<Column, kColumns> history {};
    const DetectorChannels* shownChannels = nullptr;
    bool twoTraces = false;
    int next = 0;
    int reducingColumns = 0; // columns where some band reduces
    float scale = kScaleStepDb;
};
