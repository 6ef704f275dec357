#include "Lv2Ports.h"

#include <vector>

namespace lv2ports
{
const Meter& meter (int index)
{
    static const std::vector<Meter> meters = [] {
        std::vector<Meter> list;
        for (int b = 0; b < params::kNumBands; ++b)
            list.push_back ({ "gr" + std::to_string (b + 1), std::string (params::kBandNames[b]) + " Gain Reduction",
                              meterRange (b).minimum, meterRange (b).maximum });
        list.push_back ({ "out_level", "Output Level", meterRange (kOutLevelMeter).minimum, meterRange (kOutLevelMeter).maximum });
        return list;
    }();
    return meters[(size_t) index];
}
} // namespace lv2ports
