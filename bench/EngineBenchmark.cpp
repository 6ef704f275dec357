#include "LaneBuilds.h"
#include "ListeningMeters.h"
#include "MultibandEngine.h"
#include "ReferenceEngine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <string>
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

// meters: the plug-in's listening meters around each block too (loudness in and out, the
// output's true peak), as the processor runs them. gliding: every crossover moves every
// 10 blocks (107 ms), between its default and an octave or more away, so it always glides.
// bypassed: the whole plug-in bypassed (the engine runs on beneath the input). stereo: how
// the detectors hear the channels; perBandRatio: each band at its own ratio.
template <typename Engine>
void processStereo (benchmark::State& state, bool silence, bool meters = false, bool gliding = false, bool bypassed = false,
                    StereoMode stereo = StereoMode::linked, bool perBandRatio = false)
{
    auto p = compressingEverywhere();
    p.bypass = bypassed;
    p.stereo = stereo;
    p.ratioPerBand = perBandRatio;
    const float ratios[] = { 2.0f, 3.0f, 4.0f, 6.0f, 8.0f };
    std::copy (std::begin (ratios), std::end (ratios), p.bandRatio);
    Engine engine;
    engine.prepare (kRate, p);
    ListeningMeters listening;
    listening.prepare (kRate, 2, kBlock);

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
    int block = 0;
    const float defaults[] = { 160.0f, 800.0f, 4000.0f, 11000.0f }, away[] = { 40.0f, 1500.0f, 1500.0f, 6000.0f };
    for (auto _ : state)
    {
        if (gliding && block++ % 10 == 0)
            std::copy_n (block % 20 == 1 ? away : defaults, 4, p.xo);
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
        if (meters)
            listening.measureInput (channels, kBlock);
        engine.process (channels, 2, kBlock, p);
        if (meters)
            listening.measureOutput (channels, kBlock, true);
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

// The plain scalar reference the tests hold the engine to, for the speed-up.
void BM_ReferenceStereo48kCompressing (benchmark::State& state) { processStereo<ReferenceEngine> (state, false); }

// The engine as the plug-in runs it, with and without its listening meters (the best build
// here): what the meters add per sample.
void BM_PluginPathStereo48kCompressing (benchmark::State& state) { processStereo<MultibandEngine> (state, false, false); }
void BM_PluginPathStereo48kCompressingWithMeters (benchmark::State& state) { processStereo<MultibandEngine> (state, false, true); }

BENCHMARK (BM_ReferenceStereo48kCompressing);
BENCHMARK (BM_PluginPathStereo48kCompressing);
BENCHMARK (BM_PluginPathStereo48kCompressingWithMeters);
BENCHMARK (BM_CrossoverUpdateAllMoving);

const char* const kReference = "BM_ReferenceStereo48kCompressing";
const std::pair<const char*, const char*> kEngineRuns[] = {
    { "BM_EngineStereo48kCompressing", "compressing" },
    { "BM_EngineStereo48kSilenceAfterLoud", "silence" },
    { "BM_EngineStereo48kFirst30sOfSilenceAfterLoud", "first 30 s of silence" },
    { "BM_EngineStereo48kCrossoversGliding", "crossovers gliding" },
    { "BM_EngineStereo48kBypassed", "bypassed" },
    { "BM_EngineStereo48kUnlinked", "unlinked" },
    { "BM_EngineStereo48kMidSide", "mid/side" },
    { "BM_EngineStereo48kRatioPerBand", "ratio per band" },
};

// Every engine benchmark once per build of the per-sample work that this processor runs,
// named "<benchmark>/<build>".
void registerPerBuild()
{
    for (auto build : lanebuilds::kBuilds)
    {
        if (! lanebuilds::runs (build))
            continue;
        const auto inBuild = [build] (void (*run) (benchmark::State&)) {
            return [build, run] (benchmark::State& state) {
                lanebuilds::use (build);
                run (state);
                lanebuilds::use (lanebuilds::best());
            };
        };
        const std::string suffix = std::string ("/") + lanebuilds::name (build);
        benchmark::RegisterBenchmark ((std::string (kEngineRuns[0].first) + suffix).c_str(),
                                      inBuild ([] (benchmark::State& s) { processStereo<MultibandEngine> (s, false); }));
        benchmark::RegisterBenchmark ((std::string (kEngineRuns[1].first) + suffix).c_str(),
                                      inBuild ([] (benchmark::State& s) { processStereo<MultibandEngine> (s, true); }));
        benchmark::RegisterBenchmark ((std::string (kEngineRuns[2].first) + suffix).c_str(),
                                      inBuild (BM_EngineStereo48kFirst30sOfSilenceAfterLoud))
            ->Unit (benchmark::kMillisecond);
        benchmark::RegisterBenchmark ((std::string (kEngineRuns[3].first) + suffix).c_str(),
                                      inBuild ([] (benchmark::State& s) { processStereo<MultibandEngine> (s, false, false, true); }));
        benchmark::RegisterBenchmark ((std::string (kEngineRuns[4].first) + suffix).c_str(),
                                      inBuild ([] (benchmark::State& s) { processStereo<MultibandEngine> (s, false, false, false, true); }));
        benchmark::RegisterBenchmark ((std::string (kEngineRuns[5].first) + suffix).c_str(), inBuild ([] (benchmark::State& s) {
                                          processStereo<MultibandEngine> (s, false, false, false, false, StereoMode::unlinked);
                                      }));
        benchmark::RegisterBenchmark ((std::string (kEngineRuns[6].first) + suffix).c_str(), inBuild ([] (benchmark::State& s) {
                                          processStereo<MultibandEngine> (s, false, false, false, false, StereoMode::midSide);
                                      }));
        benchmark::RegisterBenchmark ((std::string (kEngineRuns[7].first) + suffix).c_str(), inBuild ([] (benchmark::State& s) {
                                          processStereo<MultibandEngine> (s, false, false, false, false, StereoMode::linked, true);
                                      }));
    }
}

// Whether a run measured anything: Google Benchmark 1.8 (Debian 13) replaced the run's
// error_occurred (1.7, Debian 12) with skipped, an enum whose zero is "not skipped".
template <typename Run>
auto measured (const Run& run, int) -> decltype (run.skipped, bool())
{
    return run.skipped == decltype (run.skipped) {};
}

template <typename Run>
bool measured (const Run& run, long)
{
    return ! run.error_occurred;
}

// The usual console output, then ns per stereo sample of every build side by side.
class SideBySide : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
        {
            const auto counter = run.counters.find ("ns_per_stereo_sample");
            if (counter == run.counters.end() || ! measured (run, 0))
                continue;
            // With repetitions, the median stands for the benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            figures[run.run_name.function_name] = counter->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf ("\nns per stereo sample (48 kHz, 512-sample blocks, every band compressing)\n%-10s", "build");
        for (const auto& run : kEngineRuns)
            std::printf (" %22s", run.second);
        std::printf ("\n");
        for (auto build : lanebuilds::kBuilds)
        {
            const std::string suffix = std::string ("/") + lanebuilds::name (build);
            std::printf ("%-10s", lanebuilds::name (build));
            for (const auto& run : kEngineRuns)
            {
                const auto figure = figures.find (run.first + suffix);
                if (figure == figures.end())
                    std::printf (" %22s", lanebuilds::runs (build) ? "-" : "not on this processor");
                else
                    std::printf (" %22.1f", figure->second);
            }
            std::printf ("%s\n", build == lanebuilds::best() ? "   (chosen here)" : "");
        }
        if (const auto reference = figures.find (kReference); reference != figures.end())
            std::printf ("%-10s %22.1f\n", "reference", reference->second);
        std::fflush (stdout);
    }

private:
    std::map<std::string, double> figures;
};
} // namespace

int main (int argc, char** argv)
{
    registerPerBuild();
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    SideBySide reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
