#include "ParameterSetter.h"

#include "StrictNumber.h"

#include <cmath>

namespace
{
juce::String formatValue (double value)
{
    return juce::String (value, 3).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
}
} // namespace

ParameterSetter::ParameterSetter (juce::AudioProcessorValueTreeState& tree) : apvts (tree) {}

std::optional<Failure> ParameterSetter::parse (const juce::String& assignment, ParameterSetting& setting) const
{
    const auto equals = assignment.indexOfChar ('=');
    if (equals <= 0 || equals == assignment.length() - 1)
        return Failure::usage ("--set '" + assignment + "': expected ID=VALUE, for example thr1=-20");

    return parse (assignment.substring (0, equals).trim(), assignment.substring (equals + 1).trim(),
                  "--set '" + assignment + "'", setting);
}

std::optional<Failure> ParameterSetter::parse (const juce::String& id, const juce::String& valueText, const juce::String& context,
                                               ParameterSetting& setting) const
{
    auto* parameter = apvts.getParameter (id);
    if (parameter == nullptr)
        return Failure::usage (context + ": unknown parameter '" + id + "'; valid IDs: " + validIds());

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
    {
        const auto& choices = choice->choices;
        for (int i = 0; i < choices.size(); ++i)
            if (choices[i].equalsIgnoreCase (valueText))
            {
                setting = { id, (float) i };
                return std::nullopt;
            }

        const auto index = parseStrictNumber (valueText);
        if (index && *index >= 0.0 && *index <= choices.size() - 1 && std::floor (*index) == *index)
        {
            setting = { id, (float) *index };
            return std::nullopt;
        }
        return Failure::usage (context + ": " + id + " takes one of " + choices.joinIntoString (", ")
                               + " or an index from 0 to " + juce::String (choices.size() - 1));
    }

    const auto& range = parameter->getNormalisableRange();
    const auto label = parameter->getLabel().isEmpty() ? juce::String() : " " + parameter->getLabel();
    const auto rangeText = "range " + formatValue (range.start) + " to " + formatValue (range.end) + label;
    const auto number = parseStrictNumber (valueText);
    if (! number)
        return Failure::usage (context + ": '" + valueText + "' is not a number; " + id + " has " + rangeText);
    // Compared in the parameter's own precision, so "0.1" meets a 0.1f bound.
    const auto value = (float) *number;
    if (value < range.start || value > range.end)
        return Failure::usage (context + ": out of range; " + id + " has " + rangeText);

    setting = { id, value };
    return std::nullopt;
}

void ParameterSetter::apply (const ParameterSetting& setting) const
{
    if (auto* parameter = apvts.getParameter (setting.id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (setting.value));
}

juce::String ParameterSetter::validIds() const
{
    juce::StringArray list;
    for (auto* parameter : apvts.processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            list.add (withId->paramID);
    return list.joinIntoString (", ");
}
