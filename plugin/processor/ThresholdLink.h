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
    static constexpr float kNone = -1.0e30f; // no host move pending

    using SetThreshold = std::function<void (int band, float db)>;

    // One tick with the current thresholds. setThreshold is called for every follower.
    void tick (const float (&current)[kBands], bool linked, const SetThreshold& setThreshold);

    // The next tick only takes a snapshot: restored thresholds are not a user's move.
    void invalidate() noexcept { snapshotValid.store (false); }

    // A threshold a host set that must lead no other band (an LV2 port, CLAP automation):
    // once the band holds db, a tick takes it as it is and moves no other band. Any
    // thread; call it before the parameter changes.
    void noteHostMove (int band, float db) noexcept { hostMove[band].store (db); }

    // The thresholds as of the last tick, followers' new values included.
    float lastThreshold (int band) const noexcept { return lastThr[band]; }

private:
    float lastThr[kBands] = {};
    std::atomic<bool> snapshotValid { false };
    std::atomic<float> hostMove[kBands] { kNone, kNone, kNone, kNone, kNone };
};
