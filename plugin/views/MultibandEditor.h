#pragma once

#include "BandControls.h"
#include "Editor.h"
#include "ListeningBar.h"
#include "Look.h"
#include "MultibandGraph.h"
#include "OutMeter.h"
#include "RefreshPacer.h"

class MultibandProcessor;

// The plug-in's window content: the toolkit editor with the global controls on top, the
// band graph with the output meter beside it, the bands' own controls under it, and the
// listening row (Match, Delta, loudness, reduction history) at the bottom. One
// 33 ms refresh drives the analyser, the band meters, the output meter and the toolkit's
// latency readout, each with its own ballistics. It runs on the display's vertical blank,
// which JUCE wakes for anyway to paint, rather than on a timer of its own: about 30
// refreshes a second at any display rate, painted in the same wake-up.
class MultibandEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int kRefreshMs = 33;

    MultibandEditor (MultibandProcessor&, std::unique_ptr<qf::Editor> toolkitEditor);
    ~MultibandEditor() override;

    // Builds the whole editor at its natural size with the analyser partly settled.
    static std::unique_ptr<MultibandEditor> create (MultibandProcessor&);

    void paint (juce::Graphics&) override;
    void resized() override;

    MultibandGraph& getGraph() noexcept { return graph; }
    OutMeter& getOutMeter() noexcept { return outMeter; }
    ListeningBar& getListeningBar() noexcept { return listeningBar; }
    qf::Editor& getToolkitEditor() noexcept { return *toolkitEditor; }
    juce::Component& getToolkitFrame() noexcept { return toolkitFrame; }
    BandControls& getBandControls() noexcept { return bandControls; }

private:
    // Dims what the stereo mode and the ratio link leave unheard.
    void showModes();
    // One refresh of everything that moves.
    void refresh();

    MultibandProcessor& processor;
    qf::Look look;
    std::unique_ptr<qf::Editor> toolkitEditor;
    juce::Component toolkitFrame;
    MultibandGraph graph;
    OutMeter outMeter;
    ListeningBar listeningBar;
    BandControls bandControls;
    // Follow the two modes, after the controls they dim.
    std::unique_ptr<juce::ParameterAttachment> stereoWatch, ratioLinkWatch;
    qf::RefreshPacer pacer { kRefreshMs };
    // Last, so that it goes first.
    juce::VBlankAttachment verticalBlank;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandEditor)
};
