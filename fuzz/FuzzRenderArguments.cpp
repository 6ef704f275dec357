#include "FuzzMain.h"
#include "RenderArgumentsHarness.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzmain::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static RenderArgumentsHarness harness;
    fuzzmain::reportAndAbortIf (harness.check (data, size));
    return 0;
}
