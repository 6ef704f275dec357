// The CLAP's process() in our CLAP host as hosts call it: in every situation a host puts
// its audio thread in, and with buffers shared between ports.
#include "AudioThreadSituations.h"
#include "BufferWiring.h"
#include "ClapHost.h"
#include "StereoAudio.h"

#include <gtest/gtest.h>

#include <functional>

namespace audio_path_test
{
constexpr double kRate = 48000.0;

// process() allocates and frees nothing: from the first block after activation, after a
// reset, at a new sample rate, with automation events inside every block, with the host's
// bypass and with blocks shorter than promised. Each situation is set up, then its first
// blocks are counted.
TEST (ClapAudioPath, ProcessNeverAllocatesOrFrees)
{
    ClapHost::Instance instance (builtPlugin());
    ASSERT_TRUE (instance.created());
    AudioThread audio;
    const auto every = [] (int n) { return [n] (int) { return n; }; };
    expectNoAllocations (
        audio,
        {
            { "the first blocks after activation", [&] { return instance.activate (kRate, 512); }, {}, every (512) },
            { "after a reset", [&] { return audio.run ([&] { instance.clap()->reset (instance.clap()); }), true; }, {}, every (512) },
            { "at a new sample rate", [&] { return instance.activate (96000.0, 256); }, {}, every (256) },
            { "activated again at the same rate", [&] { return instance.activate (96000.0, 256); }, {}, every (256) },
            { "with automation inside each block", {}, [&] (int b) {
                 instance.set ("thr3", -40.0 + b, 17);
                 instance.set ("xo2", 300.0 + 50.0 * b, 101);
                 instance.set ("out", b % 5, 255);
                 instance.set ("link", b % 2, 0);
             }, every (256) },
            { "with the host's bypass", {}, [&] (int b) { instance.set ("bypass", b % 2, (std::uint32_t) b * 20); }, every (256) },
            { "with blocks shorter than promised", {}, [&] (int b) { instance.set ("lvl1", b, (std::uint32_t) b); },
              [] (int b) { return 1 + 31 * b; } },
        },
        kRate, 512, [&] (float* left, float* right, int n) { instance.process (left, right, (std::uint32_t) n); });
}

// However the host shares its buffers between the ports, each output is what a buffer of
// its own would have held; events split the blocks too.
TEST (ClapAudioPath, SharedBuffersSoundAsSeparateOnes)
{
    const auto signal = stereo::testSignal (0.25, kRate);
    for (const auto& w : wiring::kWirings)
    {
        ClapHost::Instance wired (builtPlugin()), separate (builtPlugin());
        for (auto* i : { &wired, &separate })
        {
            i->set ("thr1", -30.0);
            i->flush();
            ASSERT_TRUE (i->activate (kRate, 256));
        }
        int block = 0;
        const auto difference = wiring::largestDifference (
            w,
            [&] (const float* const* in, float* const* out, int n) {
                wired.set ("out", (double) (block % 5), 100);
                wired.process (in, out, (std::uint32_t) n);
            },
            [&] (const float* const* in, float* const* out, int n) {
                separate.set ("out", (double) (block++ % 5), 100);
                separate.process (in, out, (std::uint32_t) n);
            },
            signal, 256);
        EXPECT_EQ (difference, 0.0f) << w.name;
    }
}
// A host that sends longer blocks than the largest it promised at activation: each
// sounds as the promised blocks would, however its buffers are shared.
TEST (ClapAudioPath, BlocksLongerThanPromisedSoundAsPromisedOnes)
{
    constexpr std::uint32_t kPromised = 256;
    const auto signal = stereo::testSignal (0.25, kRate);
    for (const auto& w : { wiring::kWirings[1], wiring::kWirings[2] })
    {
        ClapHost::Instance longer (builtPlugin()), promisedBlocks (builtPlugin());
        for (auto* i : { &longer, &promisedBlocks })
        {
            i->set ("thr1", -30.0);
            i->flush();
            ASSERT_TRUE (i->activate (kRate, kPromised));
        }
        const auto difference = wiring::largestDifference (
            w, [&] (const float* const* in, float* const* out, int n) { longer.process (in, out, (std::uint32_t) n); },
            [&] (const float* const* in, float* const* out, int n) {
                for (std::uint32_t start = 0; start < (std::uint32_t) n; start += kPromised)
                {
                    const float* inPiece[] = { in[0] + start, in[1] + start };
                    float* outPiece[] = { out[0] + start, out[1] + start };
                    promisedBlocks.process (inPiece, outPiece, std::min (kPromised, (std::uint32_t) n - start));
                }
            },
            signal, 4 * (int) kPromised);
        EXPECT_EQ (difference, 0.0f) << w.name;
    }
}
} // namespace audio_path_test
