#include "RefreshPacer.h"

namespace qf
{
bool RefreshPacer::isDue (double nowMs) noexcept
{
    if (nowMs + early < next)
        return false;
    // More than a little late (the first blank, a stalled thread, a slow display): the
    // next step is a period from now.
    next = (nowMs - next > early ? nowMs : next) + period;
    return true;
}
} // namespace qf
