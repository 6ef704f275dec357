#pragma once

#include <string>
#include <utility>
#include <vector>

// The golden renders: a short fixed signal through the plug-in over a table of settings,
// compared with renders committed in fixtures/. Shared by the processor's test and the
// hosts that load the built plug-ins, so every path is held to the same references.
namespace golden
{
constexpr double kRate = 48000.0;
constexpr int kFrames = 14400; // 0.3 s: loud, quiet, loud again
// Float sums taken in another order differ by a few ulps; a real change is far larger.
constexpr float kTolerance = 2.0e-5f;

using Settings = std::vector<std::pair<const char*, float>>;

struct Case
{
    const char* name;
    Settings settings;
    int blockSize = 512;
    int channels = 2;
    // Set at the start of the block that holds the middle of the render, as automation would.
    Settings halfWay = {};

    // The first sample of that block.
    int halfWayAt() const noexcept { return kFrames / 2 / blockSize * blockSize; }
    std::string fileName() const { return std::string ("golden_") + name + ".wav"; }
};

const std::vector<Case>& cases();

// The signal every case renders: deterministic on every platform.
float signal (int channel, int index);
} // namespace golden
