#include "MultibandEngine.h"
#include "ReferenceEngine.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
constexpr int kBlock = 512;
constexpr double kRate = 48000.0;

// Stereo 48 kHz in 512-sample blocks, every band compressing and every band level up.
EngineParameters compressingEverywhere()
{
    EngineParameters p;
    for (int b = 0; b < 5; ++b)
    {
        p.thr[b] = -40.0f;
        p.lvl[b] = 0.0f;
    }
    return p;
}

template <typename Engine>
void processStereo (benchmark::State& state, bool silence)
{
    const auto p = compressingEverywhere();
    Engine engine;
    engine.prepare (kRate, p);

    std::vector<float> source ((size_t) kRate, 0.0f);
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> dist (-0.8f, 0.8f);
    for (auto& x : source)
        x = dist (rng);

    std::vector<float> left (kBlock), right (kBlock);
    float* channels[] = { left.data(), right.data() };

    // Loud audio first, so a silence run measures the decaying tails.
    for (size_t start = 0; start + kBlock <= source.size(); start += kBlock)
    {
        std::copy_n (source.begin() + (long) start, kBlock, left.begin());
        std::copy_n (source.begin() + (long) start, kBlock, right.begin());
        engine.process (channels, 2, kBlock, p);
    }

    size_t start = 0;
    for (auto _ : state)
    {
        if (silence)
        {
            std::fill (left.begin(), left.end(), 0.0f);
            std::fill (right.begin(), right.end(), 0.0f);
        }
        else
        {
            std::copy_n (source.begin() + (long) start, kBlock, left.begin());
            std::copy_n (source.begin() + (long) start, kBlock, right.begin());
            start = (start + kBlock) % (source.size() - kBlock);
        }
        engine.process (channels, 2, kBlock, p);
        benchmark::DoNotOptimize (left.data());
    }
    state.SetItemsProcessed (state.iterations() * kBlock);
    state.counters["ns_per_stereo_sample"] = benchmark::Counter ((double) state.iterations() * kBlock * 1e-9,
                                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The first 30 s of silence after loud audio, over and over: the span in which filter
// states (within a second) and envelopes (within about 30 s at a 300 ms release) decay
// through the denormal range, which the steady silence run above mostly averages away.
void BM_EngineStereo48kFirst30sOfSilenceAfterLoud (benchmark::State& state)
{
    const auto p = compressingEverywhere();
    MultibandEngine engine;
    engine.prepare (kRate, p);

    std::mt19937 rng (3);
    std::uniform_real_distribution<float> dist (-0.8f, 0.8f);
    std::vector<float> left (kBlock), right (kBlock);
    float* channels[] = { left.data(), right.data() };
    constexpr int kLoudBlocks = (int) (kRate / kBlock);
    constexpr int kSilentBlocks = (int) (30.0 * kRate / kBlock);

    for (auto _ : state)
    {
        state.PauseTiming();
        for (int b = 0; b < kLoudBlocks; ++b)
        {
            for (int i = 0; i < kBlock; ++i)
                left[(size_t) i] = right[(size_t) i] = dist (rng);
            engine.process (channels, 2, kBlock, p);
        }
        state.ResumeTiming();
        for (int b = 0; b < kSilentBlocks; ++b)
        {
            std::fill (left.begin(), left.end(), 0.0f);
            std::fill (right.begin(), right.end(), 0.0f);
            engine.process (channels, 2, kBlock, p);
            benchmark::DoNotOptimize (left.data());
        }
    }
    state.SetItemsProcessed (state.iterations() * kSilentBlocks * kBlock);
    state.counters["ns_per_stereo_sample"] = benchmark::Counter ((double) state.iterations() * kSilentBlocks * kBlock * 1e-9,
                                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// What automating all four crossovers costs per block on top of the audio: new
// coefficients plus the states re-expressed for them.
void BM_CrossoverUpdateAllMoving (benchmark::State& state)
{
    CrossoverNetwork network;
    const float a[4] = { 160, 800, 4000, 11000 };
    const float b[4] = { 170, 850, 4200, 11500 };
    network.update (a, kRate);
    bool flip = false;
    for (auto _ : state)
    {
        flip = ! flip;
        network.update (flip ? b : a, kRate);
        benchmark::ClobberMemory();
    }
}

void BM_EngineStereo48kCompressing (benchmark::State& state) { processStereo<MultibandEngine> (state, false); }
void BM_EngineStereo48kSilenceAfterLoud (benchmark::State& state) { processStereo<MultibandEngine> (state, true); }
// The plain scalar reference the tests hold the engine to, for the speed-up.
void BM_ReferenceStereo48kCompressing (benchmark::State& state) { processStereo<ReferenceEngine> (state, false); }

BENCHMARK (BM_EngineStereo48kCompressing);
BENCHMARK (BM_EngineStereo48kSilenceAfterLoud);
BENCHMARK (BM_EngineStereo48kFirst30sOfSilenceAfterLoud)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReferenceStereo48kCompressing);
BENCHMARK (BM_CrossoverUpdateAllMoving);
} // namespace
