#include "RatioLinkSwitch.h"

#include "MultibandProcessor.h"

namespace ratiolinkswitch
{
namespace
{
void setInAGesture (juce::RangedAudioParameter& parameter, float value)
{
    const float normalised = parameter.convertTo0to1 (value);
    if (normalised == parameter.getValue())
        return;
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}
} // namespace

void flip (MultibandProcessor& processor)
{
    auto& link = processor.parameter (params::kRatioLink);
    const bool toPerBand = ! params::isOn (link.convertFrom0to1 (link.getValue()));
    if (toPerBand)
    {
        // The bands' ratios before the switch: an audio block between the two never
        // hears a band's old ratio.
        const auto& shared = processor.parameter (params::kRatio);
        const float ratio = shared.convertFrom0to1 (shared.getValue());
        for (int b = 0; b < params::kNumBands; ++b)
            setInAGesture (processor.parameter (params::kBandRatio, b), ratio);
    }
    setInAGesture (link, toPerBand ? 1.0f : 0.0f);
}
} // namespace ratiolinkswitch
