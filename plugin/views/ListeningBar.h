#pragma once

#include "LoudnessReadout.h"
#include "ReductionHistory.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MultibandProcessor;

// The row under the knobs for judging the sound: the Match and Delta switches (listening
// aids, not settings: the processor holds them, presets, A/B and saved states do not), the
// loudness readout and the bands' reduction history.
class ListeningBar : public juce::Component
{
public:
    static constexpr int kHeight = 56;

    explicit ListeningBar (MultibandProcessor&);

    // One refresh of the readout, the history and the switches' state.
    void tick();
    void resized() override;
    void paint (juce::Graphics&) override;

    // Where the history's scale is labelled, left of its panels.
    juce::Rectangle<int> scaleArea() const;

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
