/*
 * Moves the parameters of whichever processor is passed in and keeps no state of its own. set
 * converts from the parameter's units and loudest is built on it; randomise goes through
 * setNormalised, which passes 0 to 1 straight on.
 */
#include "HostControl.h"

namespace hostcontrol
{
void set (MultibandProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void setNormalised (MultibandProcessor& processor, const juce::String& id, float normalised)
{
    processor.apvts.getParameter (id)->setValueNotifyingHost (normalised);
}

void loudest (MultibandProcessor& processor)
{
    for (int b = 0; b < params::kNumBands; ++b)
    {
        set (processor, params::id (params::kThreshold, b), 0.0f);
        set (processor, params::id (params::kLevel, b), 12.0f);
        set (processor, params::id (params::kBandBypass, b), 0.0f);
        // A soloed band would shut the others out of the sum.
        set (processor, params::id (params::kSolo, b), 0.0f);
    }
    set (processor, params::kLevelAll.id, 24.0f);
    set (processor, params::kDry.id, 6.0f);
    set (processor, params::kOutput.id, 12.0f);
    set (processor, params::kBypass.id, 0.0f);
}

void randomise (MultibandProcessor& processor, std::mt19937& rng)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    // One draw per parameter, in list order, so the same generator state gives the same settings.
    for (const auto& parameter : params::all())
        setNormalised (processor, parameter.id, unit (rng));
}

float loudestGainBound() { return juce::Decibels::decibelsToGain (37.0f + 6.0f); }
} // namespace hostcontrol
