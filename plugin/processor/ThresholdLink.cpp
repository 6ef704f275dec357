#include "ThresholdLink.h"

#include <algorithm>

ThresholdLink::Thresholds ThresholdLink::withLeadAt (int lead, float db) const noexcept
{
    const auto& range = params::kThreshold.range();
    const float offset = db - anchors[(size_t) lead];
    Thresholds placed;
    for (size_t b = 0; b < placed.size(); ++b)
        placed[b] = std::clamp (anchors[b] + offset, range.min, range.max);
    placed[(size_t) lead] = db;
    return placed;
}
