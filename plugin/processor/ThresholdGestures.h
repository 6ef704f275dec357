#pragma once

#include "ThresholdLink.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Tells the threshold link when a gesture on a band's threshold begins and ends (a drag or
// wheel turn in the window, a host's touch), so that the followers keep their spacing
// within it.
class ThresholdGestures : private juce::AudioProcessorParameter::Listener
{
public:
    ThresholdGestures (juce::AudioProcessorValueTreeState& apvts, ThresholdLink& link);
    ~ThresholdGestures() override;

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    ThresholdLink& link;
    juce::RangedAudioParameter* thresholds[ThresholdLink::kBands] {};

    JUCE_DECLARE_NON_COPYABLE (ThresholdGestures)
};
