#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <array>

namespace qf
{
// A stretch of a host's VST3 block as a block of its own: every bus and channel the host
// gave, each channel from the stretch's first sample, and nothing that is not audio (no
// parameter changes or events, which belong to the whole block; the same process
// context). For handing a block, piece by piece, to a processor whose buffers are
// shorter than it. Taken from fixed room, so never allocates; audio thread.
class Vst3BlockPiece
{
public:
    // Whether the block's buses and channels fit the room (up to kMostBuses buses and
    // kMostChannels channels each way).
    bool holds (const Steinberg::Vst::ProcessData& block) const noexcept;

    // The block's samples [start, start + length), in the block's sample size, which
    // holds (block) must allow; valid until the next call.
    Steinberg::Vst::ProcessData& of (const Steinberg::Vst::ProcessData& block, Steinberg::int32 start,
                                     Steinberg::int32 length) noexcept;

    static constexpr int kMostBuses = 16;
    static constexpr int kMostChannels = 64;

private:
    struct Direction
    {
        std::array<Steinberg::Vst::AudioBusBuffers, kMostBuses> buses {};
        std::array<Steinberg::Vst::Sample32*, kMostChannels> channels32 {};
        std::array<Steinberg::Vst::Sample64*, kMostChannels> channels64 {};
    };

    static bool fits (const Steinberg::Vst::AudioBusBuffers* buses, Steinberg::int32 count) noexcept;
    template <typename Sample>
    static Steinberg::Vst::AudioBusBuffers* offset (const Steinberg::Vst::AudioBusBuffers* buses, Steinberg::int32 count,
                                                    Direction& room, Steinberg::int32 start) noexcept;

    Steinberg::Vst::ProcessData piece;
    Direction inputs, outputs;
};
} // namespace qf
