// The LV2's run() in our lilv host as hosts call it: with buffers shared between ports.
#include "BufferWiring.h"
#include "LilvHost.h"
#include "StereoAudio.h"

#include <gtest/gtest.h>

namespace audio_path_test
{
constexpr double kRate = 48000.0;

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
} // namespace audio_path_test
