#include "FuzzMain.h"
#include "SavedStateHarness.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzmain::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static SavedStateHarness harness;
    fuzzmain::reportAndAbortIf (harness.check (data, size));
    return 0;
}
