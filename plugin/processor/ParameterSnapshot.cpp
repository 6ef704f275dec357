#include "ParameterSnapshot.h"

#include "ParameterTable.h"

#include <cmath>

namespace
{
const juce::Identifier kParam ("PARAM"), kId ("id"), kValue ("value");
} // namespace

ParameterSnapshot ParameterSnapshot::capture (const juce::AudioProcessorValueTreeState& apvts)
{
    ParameterSnapshot snapshot;
    for (auto* parameter : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ! params::isListeningAid (ranged->paramID.toRawUTF8()))
            snapshot.entries.push_back ({ ranged->paramID, ranged->convertFrom0to1 (ranged->getValue()) });
    return snapshot;
}

ParameterSnapshot ParameterSnapshot::completed (const juce::AudioProcessorValueTreeState& apvts) const
{
    ParameterSnapshot complete;
    for (auto* parameter : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ! params::isListeningAid (ranged->paramID.toRawUTF8()))
        {
            const auto value = find (ranged->paramID);
            complete.entries.push_back ({ ranged->paramID, value ? *value : ranged->convertFrom0to1 (ranged->getDefaultValue()) });
        }
    return complete;
}

ParameterSnapshot ParameterSnapshot::fromXml (const juce::XmlElement& parent, const juce::AudioProcessorValueTreeState& apvts)
{
    ParameterSnapshot snapshot;
    for (const auto* child : parent.getChildIterator())
    {
        const auto id = child->getStringAttribute (kId);
        auto* parameter = apvts.getParameter (id);
        if (parameter == nullptr || snapshot.find (id) || params::isListeningAid (id.toRawUTF8()))
            continue;
        const float value = child->hasAttribute (kValue) ? (float) child->getDoubleAttribute (kValue)
                                                         : parameter->convertFrom0to1 (parameter->getDefaultValue());
        // Clamped as loading the value into the parameter would.
        if (std::isfinite (value))
            snapshot.entries.push_back ({ id, parameter->convertFrom0to1 (parameter->convertTo0to1 (value)) });
    }
    return snapshot;
}

void ParameterSnapshot::addTo (juce::XmlElement& parent) const
{
    for (const auto& entry : entries)
    {
        auto* child = parent.createNewChildElement (kParam.toString());
        child->setAttribute (kId, entry.id);
        child->setAttribute (kValue, entry.value);
    }
}

ParameterSnapshot ParameterSnapshot::asHeldBy (const juce::AudioProcessorValueTreeState& apvts) const
{
    ParameterSnapshot held;
    for (const auto& entry : entries)
        if (auto* parameter = apvts.getParameter (entry.id))
            held.entries.push_back ({ entry.id, parameter->convertFrom0to1 (parameter->convertTo0to1 (entry.value)) });
    return held;
}

std::optional<float> ParameterSnapshot::find (const juce::String& id) const
{
    for (const auto& entry : entries)
        if (entry.id == id)
            return entry.value;
    return std::nullopt;
}
