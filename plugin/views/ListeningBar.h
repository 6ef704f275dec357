#pragma once

#include "LoudnessReadout.h"
#include "ReductionHistory.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MultibandProcessor;

// The row under the knobs for judging the sound: the Match and Delta switches (listening
// aids, not settings: the processor holds them, presets, A/B and saved states do not), the
// loudness readout and the bands' reduction history. Where the history draws two traces,
// its caption row names their colours and hovering it says which is which.
class ListeningBar : public juce::Component, public juce::TooltipClient
{
public:
    static constexpr int kHeight = 56;

    explicit ListeningBar (MultibandProcessor&);

    // One refresh of the readout, the history and the switches' state.
    void tick();
    void resized() override;
    void paint (juce::Graphics&) override;
    juce::String getTooltip() override;

    // Where the history's scale is labelled, left of its panels.
    juce::Rectangle<int> scaleArea() const;
    // The caption row above the history's panels.
    juce::Rectangle<int> captionArea() const;

    juce::Button& getMatchButton() noexcept { return match; }
    juce::Button& getDeltaButton() noexcept { return delta; }
    LoudnessReadout& getReadout() noexcept { return readout; }
    ReductionHistory& getHistory() noexcept { return history; }

private:
    static constexpr int kScaleWidth = 34, kCaptionHeight = 12;

    MultibandProcessor& processor;
    juce::TextButton match { "MATCH" }, delta { "DELTA" };
    LoudnessReadout readout;
    ReductionHistory history;
};
