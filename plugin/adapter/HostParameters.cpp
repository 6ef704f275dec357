#include "HostParameters.h"

#include <cmath>

HostParameters::HostParameters (MultibandProcessor& processor)
{
    for (const auto& info : params::all())
    {
        parameters.push_back (&processor.parameter (*info.family, info.index));
        plainValues.push_back (processor.apvts.getRawParameterValue (info.id));
        double perUnit = 1.0;
        while (perUnit < 1.0e6 && std::abs (info.range().interval * perUnit - std::round (info.range().interval * perUnit)) > 1.0e-4)
            perUnit *= 10.0;
        stepsPerUnit.push_back (perUnit);
        if (info.family == &params::kBypass)
            bypass = (int) parameters.size() - 1;
    }
}

float HostParameters::plain (int index) const noexcept
{
    const double perUnit = stepsPerUnit[(size_t) index];
    return (float) (std::round (plainValues[(size_t) index]->load (std::memory_order_relaxed) * perUnit) / perUnit);
}

bool HostParameters::setFromHost (int index, float plainValue) noexcept
{
    if (std::isnan (plainValue))
        return false;
    auto& p = parameter (index);
    const auto& range = p.getNormalisableRange();
    const float normalised = p.convertTo0to1 (juce::jlimit (range.start, range.end, plainValue));
    if (normalised == p.getValue())
        return false;
    p.setValue (normalised);
    p.sendValueChangedMessageToListeners (normalised);
    return true;
}

int HostParameters::indexOf (const juce::String& id) const noexcept
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i]->paramID == id)
            return (int) i;
    return -1;
}
