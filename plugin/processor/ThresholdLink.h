#pragma once

#include "ParameterTable.h"

#include <atomic>
#include <functional>

// Couples the band thresholds: when exactly one moved since the last tick, the others
// follow by the same number of dB, each clamped to the threshold range. Within a gesture
// on one threshold (a drag), each follower is placed from where it stood when the gesture
// began, so a band clamped at the range's end on the way out regains its spacing on the
// way back. Runs on the message thread; invalidate(), noteHostMove() and the gesture
// calls may come from any thread.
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

    // A gesture on band's threshold begins or ends. Call before its first change.
    void gestureBegan (int band) noexcept { gestureBand.store (band); }
    void gestureEnded (int band) noexcept;

    // The thresholds as of the last tick, followers' new values included.
    float lastThreshold (int band) const noexcept { return lastThr[band]; }

private:
    float lastThr[kBands] = {};
    std::atomic<bool> snapshotValid { false };
    std::atomic<float> hostMove[kBands] { kNone, kNone, kNone, kNone, kNone };
    static constexpr int kNoGesture = -1;
    std::atomic<int> gestureBand { kNoGesture };
    // Where every band stood when the open gesture began (its band is anchorBand).
    int anchorBand = kNoGesture;
    float anchor[kBands] = {};
};
