#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qf
{
// Makes a slider bound to a parameter refuse typed text with no number in it ("abc"),
// keeping its value: JUCE reads such text as 0 and moves the parameter to wherever 0
// clamps. The control's own words for its ends ("OFF") still count. Call after the
// parameter attachment is made, since that sets the conversion this one wraps.
void refuseTextWithoutNumber (juce::Slider& slider);
} // namespace qf
