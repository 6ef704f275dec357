#include "FactoryPresets.h"

#include "ParameterTable.h"

ParameterSnapshot FactoryPreset::snapshot() const
{
    ParameterSnapshot result;
    for (const auto& parameter : params::all())
    {
        if (params::isListeningAid (parameter.id))
            continue;
        float value = parameter.defaultValue();
        for (const auto& setting : settings)
            if (parameter.id == setting.id)
                value = setting.value;
        result.entries.push_back ({ juce::String (parameter.id), value });
    }
    return result;
}

const std::vector<FactoryPreset>& factoryPresets()
{
    // Tuned on the renderer's demo mix and on program material. With "dry" at its default
    // the bands are blended in parallel under the dry band sum; with "dry" off they
    // replace it, which makes an ordinary multiband compressor.
    static const std::vector<FactoryPreset> presets {
        { "Init",
          "every parameter at its default: the compressed bands are off, so only the dry band sum is heard: flat in level, "
          "but the crossovers shift its phase, so peaks can rise (by several dB on a finished master)",
          {} },
        { "Mix Bus Glue",
          "gentle parallel glue for a mix bus: a low ratio, slow attacks and auto release, about 2 dB of reduction",
          { { "ratio", 2.0f }, { "auto", 1.0f },
            { "thr1", -18.0f }, { "thr2", -24.0f }, { "thr3", -30.0f }, { "thr4", -30.0f }, { "thr5", -28.0f },
            { "att1", 30.0f }, { "att2", 30.0f }, { "att3", 25.0f }, { "att4", 20.0f }, { "att5", 20.0f },
            { "rel1", 300.0f }, { "rel2", 250.0f }, { "rel3", 200.0f }, { "rel4", 150.0f }, { "rel5", 150.0f },
            { "lvl1", -10.0f }, { "lvl2", -10.0f }, { "lvl3", -10.0f }, { "lvl4", -10.0f }, { "lvl5", -10.0f },
            { "out", -1.5f } } },
        { "Drum Bus Punch",
          "parallel punch for drums: slow attacks let hits through, fast releases, the low and top bands pushed",
          { { "ratio", 4.0f },
            { "thr1", -26.0f }, { "thr2", -32.0f }, { "thr3", -36.0f }, { "thr4", -36.0f }, { "thr5", -32.0f },
            { "att1", 25.0f }, { "att2", 20.0f }, { "att3", 15.0f }, { "att4", 10.0f }, { "att5", 10.0f },
            { "rel1", 90.0f }, { "rel2", 80.0f }, { "rel3", 70.0f }, { "rel4", 60.0f }, { "rel5", 60.0f },
            { "lvl1", -2.0f }, { "lvl2", -6.0f }, { "lvl3", -8.0f }, { "lvl4", -6.0f }, { "lvl5", -3.0f },
            { "out", -4.0f } } },
        { "Vocal Harshness",
          "tames a harsh vocal's 2 to 6 kHz band alone, leaving body and air as they are",
          { { "ratio", 4.0f }, { "link", 0.0f }, { "dry", -40.0f }, { "xo2", 1200.0f }, { "xo3", 2000.0f }, { "xo4", 6000.0f },
            { "thr1", 0.0f }, { "thr2", 0.0f }, { "thr3", 0.0f }, { "thr4", -26.0f }, { "thr5", 0.0f },
            { "att4", 2.0f }, { "rel4", 60.0f },
            { "lvl1", 0.0f }, { "lvl2", 0.0f }, { "lvl3", 0.0f }, { "lvl4", 0.0f }, { "lvl5", 0.0f } } },
        { "Five-Band Master",
          "even five-band control for mastering: a 1.5:1 ratio, slow times and auto release, 1 to 2 dB per band",
          { { "ratio", 1.5f }, { "auto", 1.0f }, { "dry", -40.0f }, { "xo1", 120.0f }, { "xo2", 600.0f }, { "xo3", 3000.0f }, { "xo4", 9000.0f },
            { "thr1", -20.0f }, { "thr2", -22.0f }, { "thr3", -24.0f }, { "thr4", -26.0f }, { "thr5", -26.0f },
            { "att1", 40.0f }, { "att2", 30.0f }, { "att3", 25.0f }, { "att4", 20.0f }, { "att5", 15.0f },
            { "rel1", 400.0f }, { "rel2", 300.0f }, { "rel3", 250.0f }, { "rel4", 200.0f }, { "rel5", 200.0f },
            { "lvl1", 0.0f }, { "lvl2", 0.0f }, { "lvl3", 0.0f }, { "lvl4", 0.0f }, { "lvl5", 0.0f } } },
        { "Low-End Tightener",
          "holds a boomy low end steady below 120 Hz with a firm ratio; the bands above pass unchanged",
          { { "ratio", 5.0f }, { "link", 0.0f }, { "dry", -40.0f }, { "xo1", 120.0f },
            { "thr1", -21.0f }, { "thr2", 0.0f }, { "thr3", 0.0f }, { "thr4", 0.0f }, { "thr5", 0.0f },
            { "att1", 10.0f }, { "rel1", 120.0f },
            { "lvl1", 1.0f }, { "lvl2", 0.0f }, { "lvl3", 0.0f }, { "lvl4", 0.0f }, { "lvl5", 0.0f } } },
        { "Mid-Side Master",
          "mastering in mid and side: the lows compressed in the mid alone, so their width stays; the highs in the side alone, "
          "so a wide, bright top is held in without dulling the centre; ratio 2, slow times, auto release",
          { { "stereo", 2.0f }, { "ratio", 2.0f }, { "auto", 1.0f }, { "dry", -40.0f },
            { "xo1", 120.0f }, { "xo2", 500.0f }, { "xo3", 2500.0f }, { "xo4", 7000.0f },
            { "focus1", 1.0f }, { "focus2", 1.0f }, { "focus4", 2.0f }, { "focus5", 2.0f },
            { "thr1", -18.0f }, { "thr2", -20.0f }, { "thr3", -24.0f }, { "thr4", -34.0f }, { "thr5", -36.0f },
            { "att1", 40.0f }, { "att2", 30.0f }, { "att3", 25.0f }, { "att4", 15.0f }, { "att5", 10.0f },
            { "rel1", 400.0f }, { "rel2", 300.0f }, { "rel3", 250.0f }, { "rel4", 200.0f }, { "rel5", 150.0f },
            { "lvl1", 0.0f }, { "lvl2", 0.0f }, { "lvl3", 0.0f }, { "lvl4", 0.0f }, { "lvl5", 0.0f } } },
        { "Bus Ratio per Band",
          "parallel bus control with each band's own ratio: a firm 4:1 low end, 3:1 and 2:1 in the mids, a light 1.5:1 top, "
          "auto release, blended under the dry signal",
          { { "ratiolink", 1.0f }, { "ratio1", 4.0f }, { "ratio2", 3.0f }, { "ratio3", 2.0f }, { "ratio4", 1.5f }, { "ratio5", 1.5f },
            { "auto", 1.0f },
            { "thr1", -20.0f }, { "thr2", -24.0f }, { "thr3", -28.0f }, { "thr4", -30.0f }, { "thr5", -30.0f },
            { "att1", 30.0f }, { "att2", 25.0f }, { "att3", 20.0f }, { "att4", 15.0f }, { "att5", 15.0f },
            { "rel1", 250.0f }, { "rel2", 200.0f }, { "rel3", 150.0f }, { "rel4", 120.0f }, { "rel5", 120.0f },
            { "lvl1", -8.0f }, { "lvl2", -10.0f }, { "lvl3", -10.0f }, { "lvl4", -10.0f }, { "lvl5", -10.0f },
            { "out", -3.0f } } },
    };
    return presets;
}

const FactoryPreset* findFactoryPreset (const juce::String& name)
{
    for (const auto& preset : factoryPresets())
        if (name == preset.name)
            return &preset;
    return nullptr;
}
