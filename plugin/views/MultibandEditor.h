#pragma once

#include "MultibandGraph.h"
#include "OutMeter.h"
#include "toolkit/Editor.h"
#include "toolkit/Look.h"

class MultibandProcessor;

// The plug-in's window content: the toolkit editor with the global controls on top, the
// band graph with the output meter beside it, and rows of attack and release knobs.
class MultibandEditor : public juce::AudioProcessorEditor
{
public:
    MultibandEditor (MultibandProcessor&, std::unique_ptr<qf::Editor> toolkitEditor);
    ~MultibandEditor() override;

    // Builds the whole editor at its natural size with the analyser partly settled.
    static std::unique_ptr<MultibandEditor> create (MultibandProcessor&);

    void paint (juce::Graphics&) override;
    void resized() override;

    // Centre x of knob column k (0..4), shared by the knobs and their band labels.
    float columnCentre (int k) const noexcept;

    MultibandGraph& getGraph() noexcept { return graph; }
    OutMeter& getOutMeter() noexcept { return outMeter; }
    qf::Editor& getToolkitEditor() noexcept { return *toolkitEditor; }
    juce::Component& getToolkitFrame() noexcept { return toolkitFrame; }
    juce::Slider& getAttackKnob (int k) noexcept { return attackKnobs[k]; }
    juce::Slider& getReleaseKnob (int k) noexcept { return releaseKnobs[k]; }

private:
    void setUpKnob (juce::Slider&, std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>&,
                    const juce::String& paramId, int decimals);

    MultibandProcessor& processor;
    qf::Look look;
    std::unique_ptr<qf::Editor> toolkitEditor;
    juce::Component toolkitFrame;
    MultibandGraph graph;
    OutMeter outMeter;
    juce::Slider attackKnobs[5];
    juce::Slider releaseKnobs[5];
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attackAttachments[5];
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> releaseAttachments[5];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandEditor)
};
