// Built with AVX-512 (F, VL, DQ): the split's last two stages in one sixteen-lane vector
// each, the independent passes two samples per vector. The envelopes keep eight lanes:
// five bands of one sample are all a sample-to-sample recursion can take at once.
#if defined(BRAIDWELL_WIDE_LANES) && defined(__x86_64__) && ! defined(BRAIDWELL_PORTABLE_LANES)
 #define BRAIDWELL_LANES_NAMESPACE avx512lanes
 #include "EngineLanes.h"

void avx512lanes::processBlock (EngineBlock& block) noexcept
{
    runBlock<crossoversplit::SplitLanes16, Lanes8, Lanes16> (block);
}
#endif
