#include "Vst3BlockPiece.h"

#include <algorithm>
#include <type_traits>

namespace qf
{
using namespace Steinberg;

bool Vst3BlockPiece::fits (const Vst::AudioBusBuffers* buses, int32 count) noexcept
{
    if (buses == nullptr || count <= 0)
        return true;
    if (count > kMostBuses)
        return false;
    int channels = 0;
    for (int32 b = 0; b < count; ++b)
        channels += std::max (0, (int) buses[b].numChannels);
    return channels <= kMostChannels;
}

bool Vst3BlockPiece::holds (const Vst::ProcessData& block) const noexcept
{
    return fits (block.inputs, block.numInputs) && fits (block.outputs, block.numOutputs);
}

template <typename Sample>
Vst::AudioBusBuffers* Vst3BlockPiece::offset (const Vst::AudioBusBuffers* buses, int32 count, Direction& room, int32 start) noexcept
{
    if (buses == nullptr || count <= 0)
        return nullptr;
    constexpr bool singles = std::is_same_v<Sample, Vst::Sample32>;
    Sample** next = nullptr;
    if constexpr (singles)
        next = room.channels32.data();
    else
        next = room.channels64.data();
    for (int32 b = 0; b < count; ++b)
    {
        auto& bus = room.buses[(size_t) b];
        bus = buses[b];
        Sample* const* from = nullptr;
        if constexpr (singles)
            from = buses[b].channelBuffers32;
        else
            from = buses[b].channelBuffers64;
        // A bus without its list keeps none, as the host gave it.
        if (from == nullptr)
            continue;
        for (int32 c = 0; c < bus.numChannels; ++c)
            next[c] = from[c] != nullptr ? from[c] + start : nullptr;
        if constexpr (singles)
            bus.channelBuffers32 = next;
        else
            bus.channelBuffers64 = next;
        next += std::max (0, (int) bus.numChannels);
    }
    return room.buses.data();
}

Vst::ProcessData& Vst3BlockPiece::of (const Vst::ProcessData& block, int32 start, int32 length) noexcept
{
    piece = block;
    piece.numSamples = length;
    piece.inputParameterChanges = piece.outputParameterChanges = nullptr;
    piece.inputEvents = piece.outputEvents = nullptr;
    const bool doubles = block.symbolicSampleSize == Vst::kSample64;
    piece.inputs = doubles ? offset<Vst::Sample64> (block.inputs, block.numInputs, inputs, start)
                           : offset<Vst::Sample32> (block.inputs, block.numInputs, inputs, start);
    piece.outputs = doubles ? offset<Vst::Sample64> (block.outputs, block.numOutputs, outputs, start)
                            : offset<Vst::Sample32> (block.outputs, block.numOutputs, outputs, start);
    piece.numInputs = piece.inputs == nullptr ? 0 : block.numInputs;
    piece.numOutputs = piece.outputs == nullptr ? 0 : block.numOutputs;
    return piece;
}
} // namespace qf
