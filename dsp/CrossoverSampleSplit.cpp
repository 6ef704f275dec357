#include "CrossoverSampleSplit.h"

#include "CrossoverSplit.h"

void splitSample (CrossoverNetwork& network, float left, float right,
                  float (&band)[CrossoverNetwork::kBands][CrossoverNetwork::kChannels]) noexcept
{
    // Each band as the lanes { left, left, right, right }.
    Lanes bands[CrossoverNetwork::kBands];
    crossoversplit::SplitLanes4 lanes;
    lanes.load (network);
    lanes.a (left, right);
    lanes.b();
    lanes.c();
    lanes.d (bands);
    lanes.store (network);
    for (int b = 0; b < CrossoverNetwork::kBands; ++b)
    {
        band[b][0] = bands[b][0];
        band[b][1] = bands[b][2];
    }
}
