#pragma once

#include "ParameterTable.h"

// The linear gains the parallel mix plays at: each band's compressed (mix) and dry share,
// the dry signal's and the output's, the delta's share, and the bypass's share of the
// output with the gain the input is played at there. The settings give a target of this
// shape, and the engine's own gains glide towards it sample by sample.
struct MixGains
{
    MixGains() noexcept
    {
        for (auto& gain : bandDry)
            gain = 1.0f;
    }

    float bandMix[params::kNumBands] {};
    float bandDry[params::kNumBands];
    float dry = 1.0f;
    float out = 1.0f;
    float delta = 0.0f;  // 0: the output, 1: the delta
    float bypass = 0.0f; // 0: the processed sound, 1: the input
    float input = 1.0f;  // the input's, while bypassed (Match)
};
