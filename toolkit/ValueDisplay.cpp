#include "ValueDisplay.h"

namespace qf
{
namespace
{
// What a control's tooltip is made of, kept on the control itself so that a change of
// its value or of its mode can write it again.
const juce::Identifier kNameProperty { "qfName" }, kWhenItActsProperty { "qfWhenItActs" };

void describe (juce::Component& control, juce::SettableTooltipClient& tooltip, const juce::String& value)
{
    const auto& properties = control.getProperties();
    const auto whenItActs = properties[kWhenItActsProperty].toString();
    tooltip.setTooltip (properties[kNameProperty].toString() + ": " + value + (whenItActs.isEmpty() ? "" : " (" + whenItActs + ")"));
}

void describe (juce::Slider& knob) { describe (knob, knob, knob.getTextFromValue (knob.getValue())); }
void describe (juce::ComboBox& box) { describe (box, box, box.getText()); }

template <typename Control>
void setInactive (Control& control, const juce::String& whenItActs)
{
    control.getProperties().set (kWhenItActsProperty, whenItActs);
    control.setAlpha (whenItActs.isEmpty() ? 1.0f : kInactiveAlpha);
    describe (control);
}
} // namespace

void showValueOf (juce::Slider& knob, const juce::RangedAudioParameter& parameter)
{
    // The unit follows a number, not a word such as "OFF".
    const auto label = parameter.getLabel();
    if (label.isNotEmpty() && knob.textFromValueFunction != nullptr)
        knob.textFromValueFunction = [text = knob.textFromValueFunction, unit = " " + label] (double value) {
            const auto shown = text (value);
            return shown.containsAnyOf ("0123456789") ? shown + unit : shown;
        };
    knob.updateText();
    knob.getProperties().set (kNameProperty, parameter.getName (64));
    describe (knob);
    knob.onValueChange = [&knob, previous = std::move (knob.onValueChange)] {
        if (previous != nullptr)
            previous();
        describe (knob);
    };
    knob.setPopupDisplayEnabled (true, false, nullptr);
}

void showValueOf (juce::ComboBox& box, const juce::RangedAudioParameter& parameter)
{
    box.getProperties().set (kNameProperty, parameter.getName (64));
    describe (box);
    // The attachment selects a value it is sent synchronously, so this follows it too.
    box.onChange = [&box, previous = std::move (box.onChange)] {
        if (previous != nullptr)
            previous();
        describe (box);
    };
}

void showInactive (juce::Slider& knob, const juce::String& whenItActs) { setInactive (knob, whenItActs); }
void showInactive (juce::ComboBox& box, const juce::String& whenItActs) { setInactive (box, whenItActs); }
} // namespace qf
