#pragma once

struct EngineBlock;

// The engine's per-sample work is built for several instruction sets. The fastest one
// the processor runs is chosen the first time any engine processes; tests and benchmarks
// may switch to another to compare them.
namespace lanebuilds
{
enum class Build
{
    portable, // SSE2 on x86-64, NEON on ARM: every processor the product ships for
    avx2,
    avx512,
};
constexpr Build kBuilds[] = { Build::portable, Build::avx2, Build::avx512 };

const char* name (Build build) noexcept;

// Built into this library and supported by this processor (and its operating system).
bool runs (Build build) noexcept;

// The build engines use unless told otherwise.
Build best() noexcept;

// Every engine uses `build` from its next block on. Returns false, and changes nothing,
// if the build does not run here.
bool use (Build build) noexcept;
Build inUse() noexcept;

// One block's per-sample work in the build in use.
void processBlock (EngineBlock& block) noexcept;
} // namespace lanebuilds
