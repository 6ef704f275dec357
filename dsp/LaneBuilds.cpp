#include "LaneBuilds.h"

#include "EngineBlock.h"

#include <atomic>

// The build system defines BRAIDWELL_WIDE_LANES where it compiles the AVX2 and AVX-512 builds.
#if defined(BRAIDWELL_WIDE_LANES) && defined(__x86_64__) && ! defined(BRAIDWELL_PORTABLE_LANES)
 #define BRAIDWELL_X86_BUILDS 1
#else
 #define BRAIDWELL_X86_BUILDS 0
#endif

namespace portablelanes { void processBlock (EngineBlock&) noexcept; }
#if BRAIDWELL_X86_BUILDS
namespace avx2lanes { void processBlock (EngineBlock&) noexcept; }
namespace avx512lanes { void processBlock (EngineBlock&) noexcept; }
#endif

namespace lanebuilds
{
namespace
{
using Kernel = void (*) (EngineBlock&) noexcept;

Kernel kernelOf (Build build) noexcept
{
    switch (build)
    {
#if BRAIDWELL_X86_BUILDS
        case Build::avx2: return avx2lanes::processBlock;
        case Build::avx512: return avx512lanes::processBlock;
#endif
        case Build::portable: return portablelanes::processBlock;
        default: return nullptr;
    }
}

// Constant-initialised, so an engine that processes during static initialisation still
// finds it; -1 until the first block picks the best build.
std::atomic<int> current { -1 };
} // namespace

const char* name (Build build) noexcept
{
    switch (build)
    {
        case Build::portable: return "portable";
        case Build::avx2: return "avx2";
        case Build::avx512: return "avx512";
    }
    return "?";
}

bool runs (Build build) noexcept
{
    if (kernelOf (build) == nullptr)
        return false;
#if BRAIDWELL_X86_BUILDS
    __builtin_cpu_init();
    if (build == Build::avx2)
        return __builtin_cpu_supports ("avx2");
    if (build == Build::avx512)
        return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl") && __builtin_cpu_supports ("avx512dq");
#endif
    return true;
}

// Measured (bench/EngineBenchmark.cpp): each wider build is faster than the narrower one.
Build best() noexcept
{
    if (runs (Build::avx512))
        return Build::avx512;
    return runs (Build::avx2) ? Build::avx2 : Build::portable;
}

bool use (Build build) noexcept
{
    if (! runs (build))
        return false;
    current.store ((int) build, std::memory_order_relaxed);
    return true;
}

Build inUse() noexcept
{
    int build = current.load (std::memory_order_relaxed);
    if (build < 0)
    {
        build = (int) best();
        current.store (build, std::memory_order_relaxed);
    }
    return (Build) build;
}

void processBlock (EngineBlock& block) noexcept
{
    kernelOf (inUse()) (block);
}
} // namespace lanebuilds
