// The build every processor runs: four-lane vectors, which SSE2 and NEON execute natively
// (eight-lane ones would be split in two and their shuffles done lane by lane).
#define BRAIDWELL_LANES_NAMESPACE portablelanes
#include "EngineLanes.h"

void portablelanes::processBlock (EngineBlock& block) noexcept
{
    runBlock<crossoversplit::SplitLanes4, Lanes, Lanes> (block);
}
