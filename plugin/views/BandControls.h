#pragma once

#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MultibandProcessor;

// The bands' own settings under the graph, a column per band: its caption with its focus
// box, and rows of attack, release and ratio knobs. Each knob shows its value beside it,
// opens for typing on a double-click and takes the window's gestures. A band's focus acts
// in Mid/Side only and its ratio with Ratio Link at Per band; otherwise they are drawn
// dimmed and say so when hovered, and still work, ready for the mode in which they act.
class BandControls : public juce::Component
{
public:
    static constexpr int kHeight = 188;

    explicit BandControls (MultibandProcessor&);

    // Which of the bands' settings the current modes leave unheard.
    void showModes (bool ratiosPerBand, bool midSide);

    void paint (juce::Graphics&) override;
    void resized() override;

    // Centre x of band k's column (0..4), shared by its controls and its caption.
    float columnCentre (int k) const noexcept;

    juce::Slider& getAttackKnob (int k) noexcept { return attackKnobs[k]; }
    juce::Slider& getReleaseKnob (int k) noexcept { return releaseKnobs[k]; }
    juce::Slider& getRatioKnob (int k) noexcept { return ratioKnobs[k]; }
    juce::ComboBox& getFocusBox (int k) noexcept { return focusBoxes[k]; }

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    void setUpKnob (juce::Slider&, std::unique_ptr<SliderAttachment>&, const params::Family&, int band, int decimals);

    MultibandProcessor& processor;
    juce::Slider attackKnobs[params::kNumBands], releaseKnobs[params::kNumBands], ratioKnobs[params::kNumBands];
    juce::ComboBox focusBoxes[params::kNumBands];
    std::unique_ptr<SliderAttachment> attackAttachments[params::kNumBands], releaseAttachments[params::kNumBands],
        ratioAttachments[params::kNumBands];
    std::unique_ptr<ComboBoxAttachment> focusAttachments[params::kNumBands];

    JUCE_DECLARE_NON_COPYABLE (BandControls)
};
