#include "Vst3BlockPiece.h"

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <array>

namespace
{
using namespace Steinberg;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// A block's changes and events, empty: only where they go is looked at.
struct NoChanges : Vst::IParameterChanges
{
    tresult PLUGIN_API queryInterface (const TUID, void**) override { return kNoInterface; }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    int32 PLUGIN_API getParameterCount() override { return 0; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32) override { return nullptr; }
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override { return nullptr; }
};
struct NoEvents : Vst::IEventList
{
    tresult PLUGIN_API queryInterface (const TUID, void**) override { return kNoInterface; }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    int32 PLUGIN_API getEventCount() override { return 0; }
    tresult PLUGIN_API getEvent (int32, Vst::Event&) override { return kResultFalse; }
    tresult PLUGIN_API addEvent (Vst::Event&) override { return kResultFalse; }
};
#pragma GCC diagnostic pop

// Each channel of each bus starts at the piece's first sample, in the block's sample size;
// a missing channel or channel list stays missing; what belongs to the whole block stays
// behind.
TEST (Vst3BlockPiece, ChannelsStartAtThePieceAndOnlyAudioGoes)
{
    std::array<Vst::Sample32, 64> left {}, right {};
    std::array<Vst::Sample64, 64> wide {};
    Vst::Sample32* stereo[] = { left.data(), right.data() };
    Vst::Sample32* oneMissing[] = { nullptr, right.data() };
    Vst::Sample64* doubles[] = { wide.data() };

    Vst::AudioBusBuffers ins[2], outs[1];
    ins[0].numChannels = 2;
    ins[0].channelBuffers32 = stereo;
    ins[1].numChannels = 2; // no list, as some hosts send an inactive bus
    outs[0].numChannels = 2;
    outs[0].channelBuffers32 = oneMissing;

    Vst::ProcessContext context {};
    Vst::ProcessData block;
    block.numSamples = 64;
    block.numInputs = 2;
    block.inputs = ins;
    block.numOutputs = 1;
    block.outputs = outs;
    block.processContext = &context;
    NoChanges changesIn, changesOut;
    NoEvents eventsIn, eventsOut;
    block.inputParameterChanges = &changesIn;
    block.outputParameterChanges = &changesOut;
    block.inputEvents = &eventsIn;
    block.outputEvents = &eventsOut;

    qf::Vst3BlockPiece piece;
    ASSERT_TRUE (piece.holds (block));
    const auto& p = piece.of (block, 40, 24);
    EXPECT_EQ (p.numSamples, 24);
    EXPECT_EQ (p.processContext, &context);
    EXPECT_EQ (p.inputParameterChanges, nullptr);
    EXPECT_EQ (p.outputParameterChanges, nullptr);
    EXPECT_EQ (p.inputEvents, nullptr);
    EXPECT_EQ (p.outputEvents, nullptr);
    ASSERT_EQ (p.numInputs, 2);
    EXPECT_EQ (p.inputs[0].channelBuffers32[0], left.data() + 40);
    EXPECT_EQ (p.inputs[0].channelBuffers32[1], right.data() + 40);
    EXPECT_EQ (p.inputs[1].numChannels, 2);
    EXPECT_EQ (p.inputs[1].channelBuffers32, nullptr);
    ASSERT_EQ (p.numOutputs, 1);
    EXPECT_EQ (p.outputs[0].channelBuffers32[0], nullptr);
    EXPECT_EQ (p.outputs[0].channelBuffers32[1], right.data() + 40);
    // The host's own lists are left as they were.
    EXPECT_EQ (stereo[0], left.data());

    Vst::AudioBusBuffers wideBus;
    wideBus.numChannels = 1;
    wideBus.channelBuffers64 = doubles;
    block.symbolicSampleSize = Vst::kSample64;
    block.inputs = block.outputs = &wideBus;
    block.numInputs = block.numOutputs = 1;
    const auto& q = piece.of (block, 7, 9);
    EXPECT_EQ (q.inputs[0].channelBuffers64[0], wide.data() + 7);
    EXPECT_EQ (q.outputs[0].channelBuffers64[0], wide.data() + 7);

    // No list of buses: no buses, rather than a count with nothing behind it.
    block.inputs = nullptr;
    EXPECT_EQ (piece.of (block, 0, 1).numInputs, 0);
}

// Past the room, the block is refused, never cut short.
TEST (Vst3BlockPiece, HoldsOnlyWhatItsRoomTakes)
{
    std::array<Vst::AudioBusBuffers, qf::Vst3BlockPiece::kMostBuses + 1> buses {};
    qf::Vst3BlockPiece piece;
    Vst::ProcessData block;
    block.inputs = block.outputs = buses.data();
    struct Case
    {
        int numBuses, channelsEach;
        bool held;
    };
    for (const auto c : { Case { 0, 0, true }, Case { qf::Vst3BlockPiece::kMostBuses, 4, true },
                          Case { qf::Vst3BlockPiece::kMostBuses + 1, 0, false }, Case { 1, qf::Vst3BlockPiece::kMostChannels, true },
                          Case { 1, qf::Vst3BlockPiece::kMostChannels + 1, false }, Case { 2, -1, true } })
    {
        for (auto& bus : buses)
            bus.numChannels = c.channelsEach;
        block.numInputs = c.numBuses;
        block.numOutputs = 0;
        EXPECT_EQ (piece.holds (block), c.held) << c.numBuses << " buses of " << c.channelsEach;
        block.numInputs = 0;
        block.numOutputs = c.numBuses;
        EXPECT_EQ (piece.holds (block), c.held) << c.numBuses << " output buses of " << c.channelsEach;
    }
}
} // namespace
