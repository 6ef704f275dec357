#include "ThresholdLink.h"

#include <algorithm>
#include <cmath>

void ThresholdLink::tick (const float (&current)[kBands], bool linked, const SetThreshold& setThreshold)
{
    float cur[kBands];
    std::copy (std::begin (current), std::end (current), cur);

    if (! snapshotValid.load())
    {
        std::copy (std::begin (cur), std::end (cur), lastThr);
        snapshotValid.store (true);
        return;
    }

    // A host's own move is the host's: the band keeps it and leads no other.
    for (int b = 0; b < kBands; ++b)
    {
        float noted = hostMove[b].load();
        if (noted != kNone && std::abs (cur[b] - noted) <= kMoveToleranceDb)
        {
            lastThr[b] = cur[b];
            hostMove[b].compare_exchange_strong (noted, kNone);
        }
    }

    if (linked)
    {
        int changed = 0, moved = -1;
        for (int b = 0; b < kBands; ++b)
        {
            if (std::abs (cur[b] - lastThr[b]) > kMoveToleranceDb)
            {
                ++changed;
                moved = b;
            }
        }

        if (changed == 1)
        {
            const auto& range = params::kThreshold.range();
            const float delta = cur[moved] - lastThr[moved];
            for (int k = 0; k < kBands; ++k)
            {
                if (k == moved)
                    continue;
                cur[k] = std::clamp (cur[k] + delta, range.min, range.max);
                setThreshold (k, cur[k]);
            }
        }
    }

    std::copy (std::begin (cur), std::end (cur), lastThr);
}
