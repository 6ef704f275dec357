#include "ValueDisplay.h"

namespace qf
{
void showValueOf (juce::Slider& knob, const juce::RangedAudioParameter& parameter)
{
    const auto label = parameter.getLabel();
    if (label.isNotEmpty())
        knob.setTextValueSuffix (" " + label);
    const auto name = parameter.getName (64);
    const auto describe = [&knob, name] { knob.setTooltip (name + ": " + knob.getTextFromValue (knob.getValue())); };
    describe();
    knob.onValueChange = [describe, previous = std::move (knob.onValueChange)] {
        if (previous != nullptr)
            previous();
        describe();
    };
    knob.setPopupDisplayEnabled (true, false, nullptr);
}
} // namespace qf
