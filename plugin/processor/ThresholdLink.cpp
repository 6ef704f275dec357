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
        anchorBand = kNoGesture; // an open gesture anchors again at the next tick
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

    // A gesture that began since the last tick: its bands' places are the last tick's.
    const int gesture = gestureBand.load();
    if (gesture != kNoGesture && gesture != anchorBand)
    {
        anchorBand = gesture;
        std::copy (std::begin (lastThr), std::end (lastThr), anchor);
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
            const bool fromAnchors = moved == anchorBand;
            const float delta = cur[moved] - (fromAnchors ? anchor[moved] : lastThr[moved]);
            for (int k = 0; k < kBands; ++k)
            {
                if (k == moved)
                    continue;
                cur[k] = std::clamp ((fromAnchors ? anchor[k] : cur[k]) + delta, range.min, range.max);
                setThreshold (k, cur[k]);
            }
        }
    }

    // An ended gesture's last move was placed from its anchors above.
    if (gesture == kNoGesture)
        anchorBand = kNoGesture;
    std::copy (std::begin (cur), std::end (cur), lastThr);
}

void ThresholdLink::gestureEnded (int band) noexcept
{
    // Only the gesture that is open ends; the next tick then drops its anchors.
    int open = band;
    gestureBand.compare_exchange_strong (open, kNoGesture);
}
