/*
 * Wraps the knob's text conversion and change callback, so unit and tooltip follow the value while
 * whatever was installed before still runs.
 */
#include "ValueDisplay.h"

namespace qf
{
void showValueOf (juce::Slider& knob, const juce::RangedAudioParameter& parameter)
{
    // The unit follows a number, not a word such as "OFF".
    const auto label = parameter.getLabel();
    if (label.isNotEmpty() && knob.textFromValueFunction != nullptr)
        knob.textFromValueFunction = [text = knob.textFromValueFunction, unit = " " + label] (double value) {
            const auto shown = text (value);
            return shown.containsAnyOf ("0123456789") ? shown + unit : shown;
        };
    // Text already in the box came from the old conversion and lacks the unit until it is remade.
    knob.updateText();
    const auto name = parameter.getName (64);
    const auto describe = [&knob, name] { knob.setTooltip (name + ": " + knob.getTextFromValue (knob.getValue())); };
    describe();
    // The earlier callback goes first, so the tooltip describes the value it leaves behind.
    knob.onValueChange = [describe, previous = std::move (knob.onValueChange)] {
        if (previous != nullptr)
            previous();
        describe();
    };
    knob.setPopupDisplayEnabled (true, false, nullptr);
}
} // namespace qf
