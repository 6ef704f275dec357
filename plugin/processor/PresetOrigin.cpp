#include "PresetOrigin.h"

#include <cmath>

bool PresetOrigin::isModifiedBy (const ParameterSnapshot& now, const juce::AudioProcessorValueTreeState& apvts) const
{
    if (! isNamed())
        return false;
    if (! settings)
        return true;
    // Compared where the parameters keep their values, with room for the rounding of a
    // value's trip through its range.
    constexpr float kTolerance = 1.0e-5f;
    for (const auto& entry : settings->entries)
    {
        const auto* parameter = apvts.getParameter (entry.id);
        const auto value = now.find (entry.id);
        if (parameter != nullptr && value
            && std::abs (parameter->convertTo0to1 (*value) - parameter->convertTo0to1 (entry.value)) > kTolerance)
            return true;
    }
    return false;
}
