// Each of our own format entries' cost per stereo sample in a host against the engine
// alone, all at 256-sample blocks with every band compressing: what an entry adds (ports
// or events read, the processor, the meters) over the DSP. The LV2 in lilv, the CLAP in
// our CLAP host.
#include "ClapHost.h"
#include "LilvHost.h"
#include "MultibandEngine.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
constexpr int kBlock = 256;
constexpr double kRate = 48000.0;

std::vector<float> noise()
{
    std::vector<float> source ((size_t) kRate);
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> dist (-0.8f, 0.8f);
    for (auto& x : source)
        x = dist (rng);
    return source;
}

void perSample (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations() * kBlock);
    state.counters["ns_per_stereo_sample"] = benchmark::Counter ((double) state.iterations() * kBlock * 1e-9,
                                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Process>
void run (benchmark::State& state, Process&& process)
{
    const auto source = noise();
    std::vector<float> left (kBlock), right (kBlock);
    size_t start = 0;
    for (auto _ : state)
    {
        std::copy_n (source.begin() + (long) start, kBlock, left.begin());
        std::copy_n (source.begin() + (long) start, kBlock, right.begin());
        start = (start + kBlock) % (source.size() - kBlock);
        process (left.data(), right.data());
        benchmark::DoNotOptimize (left.data());
    }
    perSample (state);
}

void engineAlone (benchmark::State& state)
{
    EngineParameters p;
    for (int b = 0; b < 5; ++b)
    {
        p.thr[b] = -40.0f;
        p.lvl[b] = 0.0f;
    }
    MultibandEngine engine;
    engine.prepare (kRate, p);
    run (state, [&] (float* l, float* r) {
        float* channels[] = { l, r };
        engine.process (channels, 2, kBlock, p);
    });
}

void lv2InLilv (benchmark::State& state)
{
    LilvHost host;
    LilvHost::Instance instance (host, kRate);
    for (int b = 1; b <= 5; ++b)
    {
        instance.set ("thr" + std::to_string (b), -40.0f);
        instance.set ("lvl" + std::to_string (b), 0.0f);
    }
    run (state, [&] (float* l, float* r) { instance.run (l, r, kBlock); });
}

void clapInOurHost (benchmark::State& state)
{
    ClapHost host (BRAIDWELL_CLAP_BINARY);
    ClapHost::Instance instance (host);
    for (int b = 1; b <= 5; ++b)
    {
        instance.set ("thr" + std::to_string (b), -40.0);
        instance.set ("lvl" + std::to_string (b), 0.0);
    }
    instance.flush();
    instance.activate (kRate, kBlock);
    run (state, [&] (float* l, float* r) { instance.process (l, r, kBlock); });
}

BENCHMARK (engineAlone);
BENCHMARK (lv2InLilv);
BENCHMARK (clapInOurHost);
} // namespace

BENCHMARK_MAIN();
