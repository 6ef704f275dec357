// The CLAP's process() in our CLAP host as hosts call it: with buffers shared between ports.
#include "BufferWiring.h"
#include "ClapHost.h"
#include "StereoAudio.h"

#include <gtest/gtest.h>

namespace audio_path_test
{
constexpr double kRate = 48000.0;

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
} // namespace audio_path_test
