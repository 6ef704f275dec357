#pragma once

#include "StereoAudio.h"

#include <functional>

// How a host may hand its buffers to a stereo plug-in's two inputs and two outputs: which
// of four buffers each port uses. Hosts process in place, and some share a buffer between
// channels as well.
namespace wiring
{
struct Wiring
{
    const char* name;
    int in[2], out[2];
};

inline constexpr Wiring kWirings[] = {
    { "a buffer for each port", { 0, 1 }, { 2, 3 } },
    { "in place", { 0, 1 }, { 0, 1 } },
    { "crossed: each input is the other channel's output", { 0, 1 }, { 1, 0 } },
    { "the right input is the left output", { 0, 1 }, { 1, 2 } },
    { "the left input is the right output", { 0, 1 }, { 2, 0 } },
    { "one input for both channels, in place on the left", { 0, 0 }, { 0, 1 } },
    { "one input for both channels, in place on the right", { 0, 0 }, { 1, 0 } },
};

// One block through a plug-in: its input and output buffers, and the block's length.
using Process = std::function<void (const float* const* in, float* const* out, int frames)>;

// The signal in blocks through `wired`, its ports on the buffers `w` names, and through
// `separate`, with a buffer for each port; the largest difference between their outputs.
// Where both inputs share a buffer, both carry the signal's left channel.
float largestDifference (const Wiring& w, const Process& wired, const Process& separate, const stereo::Audio& signal, int block);
} // namespace wiring
