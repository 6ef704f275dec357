#pragma once

#include "ParameterTable.h"

#include <atomic>
#include <functional>

// Couples the band thresholds: when exactly one moved since the last tick, the others
// follow by the same number of dB, each clamped to the threshold range. Runs on the
// message thread; invalidate() may be called from any thread.
class ThresholdLink
{
public:
    static constexpr int kBands = params::kNumBands;
    // Changes this small are rounding, not a user's move.
    static constexpr float kMoveToleranceDb = 0.049f;

    using SetThreshold = std::function<void (int band, float db)>;

    // One tick with the current thresholds. setThreshold is called for every follower.
    void tick (const float (&current)[kBands], bool linked, const SetThreshold& setThreshold);

    // The next tick only takes a snapshot: restored thresholds are not a user's move.
    void invalidate() noexcept { snapshotValid.store (false); }

    // The thresholds as of the last tick, followers' new values included.
    float lastThreshold (int band) const noexcept { return lastThr[band]; }

private:
    float lastThr[kBands] = {};
    std::atomic<bool> snapshotValid { false };
};
