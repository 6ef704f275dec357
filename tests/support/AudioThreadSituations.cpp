#include "AudioThreadSituations.h"

#include "AllocationCounter.h"
#include "StereoAudio.h"

#include <gtest/gtest.h>

void expectNoAllocations (AudioThread& audio, const std::vector<AudioThreadSituation>& situations, double sampleRate,
                          int longestBlock, const std::function<void (float*, float*, int)>& process)
{
    const auto signal = stereo::testSignal (0.2, sampleRate);
    std::vector<float> left ((size_t) longestBlock), right ((size_t) longestBlock);
    std::size_t position = 0;
    for (const auto& s : situations)
    {
        SCOPED_TRACE (s.name);
        if (s.before)
        {
            ASSERT_TRUE (s.before());
        }
        long allocations = 0, releases = 0;
        for (int b = 0; b < 8; ++b)
        {
            const int n = s.length (b);
            ASSERT_LE (n, longestBlock);
            for (int i = 0; i < n; ++i, ++position)
            {
                left[(size_t) i] = signal.left[position % signal.size()];
                right[(size_t) i] = signal.right[position % signal.size()];
            }
            if (s.eachBlock)
                s.eachBlock (b);
            audio.run ([&] {
                AllocationCounter counter;
                process (left.data(), right.data(), n);
                allocations += counter.count();
                releases += counter.releases();
            });
        }
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (releases, 0);
        EXPECT_TRUE (stereo::finite ({ left, right }));
    }
}
