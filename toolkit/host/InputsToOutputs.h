#pragma once

#include <vector>

namespace qf
{
// A host's input channels copied into its output channels, where a plug-in processes them
// in place. Hosts may hand one buffer as a channel's input and output (in place), and some
// hand buffers shared across channels: crossed (the left input is the right output) or one
// input in another channel's output. Copied one channel after the other, those would lose
// an input before it is read; they go through storage taken beforehand instead, and only
// they: the usual block is copied straight or not at all.
class InputsToOutputs
{
public:
    // Room for numChannels channels of maxFrames samples. Allocates.
    void prepare (int numChannels, int maxFrames);

    // The most channels and the largest block copy() takes.
    int maxChannels() const noexcept { return channels; }
    int maxFrames() const noexcept { return frames; }

    // Each output gets its input's samples; a null input gives silence. At most the
    // prepared channels and frames. Never allocates.
    void copy (const float* const* inputs, float* const* outputs, int numChannels, int numFrames) noexcept;

private:
    std::vector<float> storage;
    int channels = 0, frames = 0;
};
} // namespace qf
