// Built with -mavx2: eight-lane vectors.
#if defined(BRAIDWELL_WIDE_LANES) && defined(__x86_64__) && ! defined(BRAIDWELL_PORTABLE_LANES)
 #define BRAIDWELL_LANES_NAMESPACE avx2lanes
 #include "EngineLanes.h"

void avx2lanes::processBlock (EngineBlock& block) noexcept
{
    runBlock<crossoversplit::SplitLanes8, Lanes8, Lanes8> (block);
}
#endif
