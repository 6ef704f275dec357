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
    for (int b = 1; b <= ids::kNumBands; ++b)
    {
        set (processor, ids::numbered (ids::kThr, b), 0.0f);
        set (processor, ids::numbered (ids::kLvl, b), 12.0f);
        set (processor, ids::numbered (ids::kByp, b), 0.0f);
        set (processor, ids::numbered (ids::kSolo, b), 0.0f);
    }
    set (processor, ids::kLevelAll, 24.0f);
    set (processor, ids::kDry, 6.0f);
    set (processor, ids::kOut, 12.0f);
    set (processor, ids::kBypass, 0.0f);
}

void randomise (MultibandProcessor& processor, std::mt19937& rng)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (const auto& id : ids::all())
        setNormalised (processor, id, unit (rng));
}

float loudestGainBound() { return juce::Decibels::decibelsToGain (37.0f + 6.0f); }
} // namespace hostcontrol
