#pragma once

#include "CrossoverNetwork.h"

// One sample at a time through the network, for code that looks at single samples' bands
// (the engine splits whole blocks, in CrossoverSplit.h). Splits one sample of both
// channels into five bands, as band[0..4][channel]. A mono caller passes 0 for the right
// channel, whose band values then stay 0.
void splitSample (CrossoverNetwork& network, float left, float right,
                  float (&band)[CrossoverNetwork::kBands][CrossoverNetwork::kChannels]) noexcept;
