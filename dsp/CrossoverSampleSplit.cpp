#include "CrossoverSampleSplit.h"

#include "CrossoverSplit.h"

namespace
{
template <bool gliding>
void splitOne (CrossoverNetwork& network, float left, float right, Lanes (&bands)[CrossoverNetwork::kBands]) noexcept
{
    crossoversplit::SplitLanes4<gliding> lanes;
    lanes.load (network);
    lanes.a (left, right);
    lanes.b();
    lanes.c();
    lanes.d (bands);
    lanes.store (network);
}
} // namespace

void splitSample (CrossoverNetwork& network, float left, float right,
                  float (&band)[CrossoverNetwork::kBands][CrossoverNetwork::kChannels]) noexcept
{
    // Each band as the lanes { left, left, right, right }.
    Lanes bands[CrossoverNetwork::kBands];
    if (network.glideStepSamplesLeft() > 0)
    {
        splitOne<true> (network, left, right, bands);
        network.glideStepRan (1);
    }
    else
    {
        splitOne<false> (network, left, right, bands);
    }
    for (int b = 0; b < CrossoverNetwork::kBands; ++b)
    {
        band[b][0] = bands[b][0];
        band[b][1] = bands[b][2];
    }
}
