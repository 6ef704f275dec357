#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace qf
{
// How a knob bound to parameter shows its value: with the parameter's unit ("-6.0 dB",
// "30.0 ms"; a word such as "OFF" without it), a tooltip naming the parameter and its value while the mouse rests on it,
// and the value beside the knob while it is dragged. Call after the attachment is made.
void showValueOf (juce::Slider& knob, const juce::RangedAudioParameter& parameter);
} // namespace qf
