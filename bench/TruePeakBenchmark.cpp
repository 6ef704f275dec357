#include "TruePeakMeter.h"

#include <ebur128.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{
// What a default render measures: 60 s of stereo 48 kHz, fed in 512-sample blocks.
constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kFrames = 60 * kRate;
constexpr int kBlock = 512;

struct Noise
{
    std::vector<float> planar[kChannels];
    std::vector<float> interleaved; // libebur128 takes frames interleaved

    Noise()
    {
        std::mt19937 random (5);
        std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
        interleaved.resize (static_cast<std::size_t> (kFrames * kChannels));
        for (auto& channel : planar)
            channel.resize (static_cast<std::size_t> (kFrames));
        for (std::size_t i = 0; i < static_cast<std::size_t> (kFrames); ++i)
            for (std::size_t c = 0; c < kChannels; ++c)
                interleaved[i * kChannels + c] = planar[c][i] = uniform (random);
    }
};

const Noise& noise()
{
    static const Noise instance;
    return instance;
}

void setSamplesProcessed (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations() * static_cast<std::int64_t> (kFrames) * kChannels);
}

void ourMeter (benchmark::State& state)
{
    const auto& source = noise();
    for (auto _ : state)
    {
        TruePeakMeter meter (kChannels, kBlock);
        for (int start = 0; start < kFrames; start += kBlock)
        {
            const float* block[kChannels] = { source.planar[0].data() + start, source.planar[1].data() + start };
            meter.add (block, kBlock);
        }
        benchmark::DoNotOptimize (meter.peak());
    }
    setSamplesProcessed (state);
}

void libebur128 (benchmark::State& state, int mode)
{
    const auto& source = noise();
    for (auto _ : state)
    {
        auto* meter = ebur128_init (kChannels, kRate, mode);
        for (int start = 0; start < kFrames; start += kBlock)
            ebur128_add_frames_float (meter, source.interleaved.data() + start * kChannels, kBlock);
        double peak = 0.0;
        if ((mode & EBUR128_MODE_TRUE_PEAK) == EBUR128_MODE_TRUE_PEAK)
            ebur128_true_peak (meter, 0, &peak);
        benchmark::DoNotOptimize (peak);
        ebur128_destroy (&meter);
    }
    setSamplesProcessed (state);
}

void libebur128TruePeak (benchmark::State& state)
{
    libebur128 (state, EBUR128_MODE_TRUE_PEAK);
}

// The same library without true peak: the share of the cost that the new meter does not
// replace, for reading the one above against.
void libebur128Momentary (benchmark::State& state)
{
    libebur128 (state, EBUR128_MODE_M);
}
} // namespace

BENCHMARK (ourMeter)->Unit (benchmark::kMillisecond);
BENCHMARK (libebur128TruePeak)->Unit (benchmark::kMillisecond);
BENCHMARK (libebur128Momentary)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
