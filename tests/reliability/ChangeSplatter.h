#pragma once

#include <utility>
#include <vector>

// What a change splatters on a sine through the real processor, as a host or a preset
// step makes it (Splatter.h).
namespace changesplatter
{
using Settings = std::vector<std::pair<const char*, float>>;

struct Reading
{
    double floorDb = -300.0, changeDb = -300.0;
};

// A full-scale sine through a processor at Init plus `before`, in blocks of `block`
// samples except that one ends at sample changeAt (about 0.3 s in), where `change` is set.
// The splatter above aboveHz is read over the 0.4 s from there, and its floor over the
// 0.1 s before. The first channel, the one read, plays the sine at leftGain.
Reading listen (double rate, int block, double sineHz, double aboveHz, const Settings& before, const Settings& change,
                long changeAt, float leftGain = 1.0f);

// The worst of four changes a quarter of the sine's period apart from about 0.3 s on, so
// the reading does not depend on where in its cycle the sine was.
Reading worstOverPhases (double rate, int block, double sineHz, double aboveHz, const Settings& before, const Settings& change,
                         float leftGain = 1.0f);
} // namespace changesplatter
