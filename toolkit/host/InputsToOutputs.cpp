#include "InputsToOutputs.h"

#include <algorithm>
#include <cassert>
#include <functional>

namespace qf
{
namespace
{
bool overlap (const float* a, const float* b, int n) noexcept
{
    const std::less<const float*> before;
    return before (a, b + n) && before (b, a + n);
}
} // namespace

void InputsToOutputs::prepare (int numChannels, int maxFrames)
{
    channels = std::max (0, numChannels);
    frames = std::max (1, maxFrames);
    storage.assign ((size_t) channels * (size_t) frames, 0.0f);
}

void InputsToOutputs::copy (const float* const* inputs, float* const* outputs, int numChannels, int numFrames) noexcept
{
    assert (numChannels <= channels && numFrames <= frames);
    bool shared = false;
    for (int c = 0; c < numChannels; ++c)
        for (int d = 0; d < numChannels; ++d)
            shared = shared || (inputs[d] != nullptr && overlap (outputs[c], inputs[d], numFrames) && ! (c == d && outputs[c] == inputs[d]));

    if (shared)
    {
        for (int c = 0; c < numChannels; ++c)
            if (inputs[c] != nullptr)
                std::copy (inputs[c], inputs[c] + numFrames, storage.data() + (size_t) c * (size_t) frames);
        for (int c = 0; c < numChannels; ++c)
        {
            if (inputs[c] == nullptr)
                std::fill (outputs[c], outputs[c] + numFrames, 0.0f);
            else
                std::copy (storage.data() + (size_t) c * (size_t) frames, storage.data() + (size_t) c * (size_t) frames + numFrames, outputs[c]);
        }
        return;
    }
    for (int c = 0; c < numChannels; ++c)
    {
        if (inputs[c] == nullptr)
            std::fill (outputs[c], outputs[c] + numFrames, 0.0f);
        else if (inputs[c] != outputs[c])
            std::copy (inputs[c], inputs[c] + numFrames, outputs[c]);
    }
}
} // namespace qf
