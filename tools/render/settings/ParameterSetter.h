#pragma once

#include "Failure.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// One parameter value in the parameter's own units; a choice holds its index.
struct ParameterSetting
{
    juce::String id;
    float value = 0.0f;
};

// Checks "ID=VALUE" assignments against the processor's parameters and applies them
// as a host would, through the normalised value.
class ParameterSetter
{
public:
    explicit ParameterSetter (juce::AudioProcessorValueTreeState& tree);

    // Accepts a number in the parameter's units or, for a choice, one of its texts
    // (any letter case) or its index. Failures are usage errors.
    std::optional<Failure> parse (const juce::String& assignment, ParameterSetting& setting) const;
    // The same for an ID and a value given apart; messages start with context.
    std::optional<Failure> parse (const juce::String& id, const juce::String& valueText, const juce::String& context,
                                  ParameterSetting& setting) const;

    void apply (const ParameterSetting& setting) const;

private:
    juce::String validIds() const;

    juce::AudioProcessorValueTreeState& apvts;
};
