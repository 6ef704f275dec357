#pragma once

#include "ParameterTable.h"

// One block's parameter values, in each parameter's own units (dB, ms, Hz, ratio), with
// the choices already read as switches. A default-constructed set holds the defaults.
struct EngineParameters
{
    EngineParameters() noexcept
    {
        for (int b = 0; b < params::kNumBands; ++b)
        {
            thr[b] = params::kThreshold.defaultValue (b);
            att[b] = params::kAttack.defaultValue (b);
            rel[b] = params::kRelease.defaultValue (b);
            lvl[b] = params::kLevel.defaultValue (b);
            byp[b] = params::isOn (params::kBandBypass.defaultValue (b));
            solo[b] = params::isOn (params::kSolo.defaultValue (b));
        }
        for (int c = 0; c < params::kNumCrossovers; ++c)
            xo[c] = params::kCrossover.defaultValue (c);
    }

    float thr[params::kNumBands];
    float att[params::kNumBands];
    float rel[params::kNumBands];
    float lvl[params::kNumBands];
    bool byp[params::kNumBands];
    bool solo[params::kNumBands];
    float xo[params::kNumCrossovers];
    float ratio = params::kRatio.defaultValue();
    bool autoRelease = params::isOn (params::kAutoRelease.defaultValue());
    float dry = params::kDry.defaultValue();
    float out = params::kOutput.defaultValue();
    float lvlAll = params::kLevelAll.defaultValue();
    bool bypass = params::isOn (params::kBypass.defaultValue());

    // Listening aids, not settings (no parameter, never saved). Delta: play what the
    // compressors take away (each band's signal times its gain less one, at its level),
    // not heard while bypassed. The gain the input is played at while bypassed, in dB
    // (level matching); 0 plays it as it came.
    bool delta = false;
    float bypassGainDb = 0.0f;
};
