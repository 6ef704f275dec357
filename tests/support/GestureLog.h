#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Logs what reaches the host from a processor's parameters: "begin thr1", "set thr1 -15.0",
// "end thr1", each value in the parameter's own units with the given number of decimals.
class GestureLog : private juce::AudioProcessorListener
{
public:
    GestureLog (juce::AudioProcessor&, int decimals);
    ~GestureLog() override;

    juce::StringArray events;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
    juce::RangedAudioParameter& parameter (int index) const;

    juce::AudioProcessor& processor;
    int decimals;
};
