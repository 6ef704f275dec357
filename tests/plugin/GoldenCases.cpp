#include "GoldenCases.h"

#include <cmath>
#include <cstdint>

namespace golden
{
namespace
{
Settings compressing (float dry = -40.0f)
{
    return { { "thr1", -30.0f }, { "thr2", -30.0f }, { "thr3", -30.0f }, { "thr4", -30.0f }, { "thr5", -30.0f },
             { "lvl1", 0.0f }, { "lvl2", 0.0f }, { "lvl3", 0.0f }, { "lvl4", 0.0f }, { "lvl5", 0.0f },
             { "ratio", 6.0f }, { "dry", dry } };
}

template <typename... Extra>
Settings with (Settings base, Extra... extra)
{
    (base.push_back (extra), ...);
    return base;
}
} // namespace

const std::vector<Case>& cases()
{
    static const std::vector<Case> table {
        { "defaults", {} },
        { "compressing", compressing() },
        { "auto_release", with (compressing(), std::pair { "auto", 1.0f }, std::pair { "rel3", 50.0f }) },
        { "solo_bypass", with (compressing (-6.0f), std::pair { "solo2", 1.0f }, std::pair { "solo4", 1.0f }, std::pair { "byp4", 1.0f }) },
        { "band_bypass_and_global", with (compressing (-3.0f), std::pair { "byp1", 1.0f }, std::pair { "out", -2.0f }), 512, 2,
          { { "bypass", 1.0f } } },
        { "crossovers_moved", with (compressing (-12.0f), std::pair { "xo1", 80.0f }, std::pair { "xo2", 1200.0f },
                                    std::pair { "xo3", 2500.0f }, std::pair { "xo4", 9000.0f }), 512, 2,
          { { "xo2", 400.0f }, { "xo3", 5800.0f } } },
        { "block_size_1", with (compressing (-6.0f), std::pair { "lvlall", 3.0f }, std::pair { "out", -2.0f }), 1, 2,
          { { "lvl2", -40.0f }, { "thr5", -10.0f } } },
        { "mono", with (compressing(), std::pair { "att1", 2.0f }, std::pair { "rel5", 500.0f }), 64, 1 },
        { "unlinked", with (compressing (-12.0f), std::pair { "stereo", 1.0f }, std::pair { "auto", 1.0f }) },
        { "mid_side_focus", with (compressing (-6.0f), std::pair { "stereo", 2.0f }, std::pair { "focus2", 1.0f }, std::pair { "focus4", 2.0f }),
          256 },
        { "ratio_per_band", with (compressing(), std::pair { "ratiolink", 1.0f }, std::pair { "ratio1", 1.5f }, std::pair { "ratio3", 10.0f },
                                  std::pair { "ratio5", 2.5f }) },
        { "stereo_switched", with (compressing (-6.0f), std::pair { "stereo", 1.0f }), 128, 2,
          { { "stereo", 2.0f }, { "focus1", 2.0f }, { "focus3", 1.0f } } },
    };
    return table;
}

// Sines and a linear congruential noise, louder in the first and last thirds, with the
// right channel a little different from the left.
float signal (int channel, int index)
{
    static const std::vector<float> noise = [] {
        std::vector<float> values ((size_t) kFrames);
        std::uint32_t state = 12345u;
        for (auto& n : values)
        {
            state = state * 1664525u + 1013904223u;
            n = (float) (state >> 8) / 16777216.0f * 2.0f - 1.0f;
        }
        return values;
    }();
    const double t = index / kRate;
    const float loud = (index < kFrames / 3 || index >= 2 * kFrames / 3) ? 1.0f : 0.03f;
    const double offset = channel * 0.7;
    const double v = 0.35 * std::sin (2.0 * M_PI * 90.0 * t + offset) + 0.2 * std::sin (2.0 * M_PI * 1100.0 * t)
                   + 0.1 * std::sin (2.0 * M_PI * 7000.0 * t + 2.0 * offset);
    const float n = noise[(size_t) index];
    return loud * ((float) v + 0.08f * (channel == 0 ? n : -n));
}
} // namespace golden
