#include "RatioLinkSwitch.h"

#include "MultibandProcessor.h"

namespace ratiolinkswitch
{
void flip (MultibandProcessor& processor)
{
    const auto valueOf = [&processor] (const params::Family& family) {
        const auto& parameter = processor.parameter (family);
        return parameter.convertFrom0to1 (parameter.getValue());
    };
    const bool toPerBand = ! params::isOn (valueOf (params::kRatioLink));

    ParameterSnapshot step;
    if (toPerBand)
    {
        // The bands' ratios first: no audio block hears a band's old ratio.
        const float shared = valueOf (params::kRatio);
        for (int band = 0; band < params::kNumBands; ++band)
            step.entries.push_back ({ params::id (params::kBandRatio, band), shared });
    }
    step.entries.push_back ({ params::id (params::kRatioLink), toPerBand ? 1.0f : 0.0f });
    processor.editHistory().applyAsOneStep (step);
}
} // namespace ratiolinkswitch
