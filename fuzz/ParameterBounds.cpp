#include "ParameterBounds.h"

#include <cmath>

namespace parameterbounds
{
juce::String violations (juce::AudioProcessorValueTreeState& apvts)
{
    juce::String report;
    for (auto* parameter : apvts.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto& range = ranged->getNormalisableRange();
        const float raw = apvts.getRawParameterValue (ranged->paramID)->load();
        const float normalised = ranged->getValue();
        const bool isChoice = dynamic_cast<juce::AudioParameterChoice*> (ranged) != nullptr;

        const bool inside = std::isfinite (raw) && raw >= range.start && raw <= range.end;
        const bool normalisedInside = std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f;
        const bool onAnIndex = ! isChoice || raw == std::floor (raw);
        if (! (inside && normalisedInside && onAnIndex))
            report << ranged->paramID << " = " << juce::String (raw, 9) << " (normalised "
                   << juce::String (normalised, 9) << "), range " << range.start << " to " << range.end << "\n";
    }
    return report;
}

std::vector<float> values (juce::AudioProcessorValueTreeState& apvts)
{
    std::vector<float> result;
    for (auto* parameter : apvts.processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            result.push_back (apvts.getRawParameterValue (withId->paramID)->load());
    return result;
}
} // namespace parameterbounds
