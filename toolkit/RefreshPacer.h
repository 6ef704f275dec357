#pragma once

namespace qf
{
// Paces a periodic refresh on a display's vertical blanks: given the time of each blank,
// says whether to refresh now so that refreshes come once per period on average, whatever
// the display's rate (every second frame at 60 Hz for 33 ms; 30 and 40 ms steps at
// 100 Hz). A blank up to a few milliseconds early counts, so the steps do not round up to
// whole frames; after a stall the steps start again from then instead of catching up.
class RefreshPacer
{
public:
    explicit RefreshPacer (double periodMs, double earlyMs = 5.0) noexcept : period (periodMs), early (earlyMs) {}

    // Called at each vertical blank with the time in milliseconds.
    bool isDue (double nowMs) noexcept;

private:
    double period, early;
    double next = -1.0e300;
};
} // namespace qf
