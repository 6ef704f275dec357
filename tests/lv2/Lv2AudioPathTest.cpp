// The LV2's run() in our lilv host as hosts call it: in every situation a host puts its
// audio thread in, and with buffers shared between ports.
#include "AudioThreadSituations.h"
#include "BufferWiring.h"
#include "LilvHost.h"
#include "StereoAudio.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace audio_path_test
{
constexpr double kRate = 48000.0;

// run() allocates and frees nothing, as the plug-in's lv2:hardRTCapable promises: from the
// first block after instantiation, after the host activates it again, in an instance at
// another sample rate, with ports changing every block, with the host's own bypass and
// with blocks of any length. Each situation is set up, then its first blocks are counted.
TEST (Lv2AudioPath, RunNeverAllocatesOrFrees)
{
    LilvHost host;
    std::unique_ptr<LilvHost::Instance> instance;
    AudioThread audio;
    const auto every = [] (int n) { return [n] (int) { return n; }; };
    expectNoAllocations (
        audio,
        {
            { "the first blocks after instantiation", [&] { return (instance = std::make_unique<LilvHost::Instance> (host, kRate)), true; }, {},
              every (512) },
            { "after the host activates it again", [&] { return instance->activate(), true; }, {}, every (512) },
            { "the first blocks at another sample rate",
              [&] { return (instance = std::make_unique<LilvHost::Instance> (host, 96000.0)), true; }, {}, every (256) },
            { "with ports changing every block", {}, [&] (int b) {
                 instance->set ("thr3", -40.0f + (float) b);
                 instance->set ("xo2", 300.0f + 50.0f * (float) b);
                 instance->set ("out", (float) (b % 5));
                 instance->set ("link", (float) (b % 2));
             }, every (256) },
            { "with the host's bypass", {}, [&] (int b) { instance->set ("enabled", (float) (b % 2)); }, every (256) },
            { "with blocks of any length", {}, [&] (int b) { instance->set ("lvl1", (float) b); }, [] (int b) { return 1 + 613 * b; } },
        },
        kRate, 8192, [&] (float* left, float* right, int n) { instance->run (left, right, n); });
}

// However the host shares its buffers between the ports, each output is what a buffer of
// its own would have held.
TEST (Lv2AudioPath, SharedBuffersSoundAsSeparateOnes)
{
    LilvHost host;
    const auto signal = stereo::testSignal (0.25, kRate);
    for (const auto& w : wiring::kWirings)
    {
        LilvHost::Instance wired (host, kRate), separate (host, kRate);
        for (auto* i : { &wired, &separate })
            i->set ("thr1", -30.0f);
        const auto difference = wiring::largestDifference (
            w, [&] (const float* const* in, float* const* out, int n) { wired.run (in, out, n); },
            [&] (const float* const* in, float* const* out, int n) { separate.run (in, out, n); }, signal, 256);
        EXPECT_EQ (difference, 0.0f) << w.name;
    }
}
// A host that runs longer blocks than the largest it announced: each sounds as the
// announced blocks would, however its buffers are shared.
TEST (Lv2AudioPath, BlocksLongerThanAnnouncedSoundAsAnnouncedOnes)
{
    LilvHost host;
    constexpr int kAnnounced = 256;
    const int32_t announced = kAnnounced;
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, host.map()->map (host.map()->handle, LV2_BUF_SIZE__maxBlockLength), sizeof announced,
          host.map()->map (host.map()->handle, LV2_ATOM__Int), &announced },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    const auto signal = stereo::testSignal (0.25, kRate);
    for (const auto& w : { wiring::kWirings[1], wiring::kWirings[2] })
    {
        LilvHost::Instance longer (host, kRate, { &optionsFeature }), announcedBlocks (host, kRate, { &optionsFeature });
        for (auto* i : { &longer, &announcedBlocks })
            i->set ("thr1", -30.0f);
        const auto difference = wiring::largestDifference (
            w, [&] (const float* const* in, float* const* out, int n) { longer.run (in, out, n); },
            [&] (const float* const* in, float* const* out, int n) {
                for (int start = 0; start < n; start += kAnnounced)
                {
                    const float* inPiece[] = { in[0] + start, in[1] + start };
                    float* outPiece[] = { out[0] + start, out[1] + start };
                    announcedBlocks.run (inPiece, outPiece, std::min (kAnnounced, n - start));
                }
            },
            signal, 4 * kAnnounced);
        EXPECT_EQ (difference, 0.0f) << w.name;
    }
}
} // namespace audio_path_test
