#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace qf
{
// How a knob bound to parameter shows its value: with the parameter's unit ("-6.0 dB",
// "30.0 ms"; a word such as "OFF" without it), a tooltip naming the parameter and its value while the mouse rests on it,
// and the value beside the knob while it is dragged. Call after the attachment is made.
void showValueOf (juce::Slider& knob, const juce::RangedAudioParameter& parameter);

// A box bound to parameter: its tooltip names the parameter and the value it shows
// ("Stereo: Mid/Side"). Call after the attachment is made.
void showValueOf (juce::ComboBox& box, const juce::RangedAudioParameter& parameter);

// A knob or box shown with showValueOf whose setting is not heard in the current mode
// (whenItActs says in which it is: "acts in Mid/Side only"), or is heard again (empty). An
// inactive one still works, so it can be set ahead of its mode, but is drawn dimmed and
// its tooltip ends with when it acts.
void showInactive (juce::Slider& knob, const juce::String& whenItActs);
void showInactive (juce::ComboBox& box, const juce::String& whenItActs);

// How much of its opacity an inactive control keeps.
constexpr float kInactiveAlpha = 0.4f;
} // namespace qf
