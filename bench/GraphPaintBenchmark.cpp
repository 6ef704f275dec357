// What one refresh of the band graph costs while the demo mix plays: the analyser's tick,
// and the paint of what that tick repaints, replayed from the real processor's readings
// into an image the way the window's peer paints (cleared, then clipped to the repainted
// areas). Run: build-bench/bench/braidwell_graph_bench [--benchmark_repetitions=N]
#include "BandGraphPainter.h"
#include "DemoMix.h"
#include "MultibandEditor.h"
#include "MultibandProcessor.h"
#include "ParameterSetter.h"
#include "PluginWindow.h"

#include <benchmark/benchmark.h>

#include <array>

namespace
{
constexpr int kFrameSamples = 1600; // 33 ms at 48 kHz
constexpr int kBlock = 256;

struct Frame
{
    std::array<float, SpectrumAnalyser::kPoints> spectrumDb;
    std::array<float, params::kNumBands> levelDb, reductionDb;
    juce::Rectangle<int> repainted;
};

// The demo mix through the processor with its settings; the graph ticks every 33 ms.
struct Playback
{
    juce::ScopedJuceInitialiser_GUI gui;
    MultibandProcessor processor { createPluginWindow };
    std::unique_ptr<MultibandEditor> editor;
    std::vector<Frame> frames;

    Playback()
    {
        const ParameterSetter setter (processor.apvts);
        for (const auto& assignment : DemoMix::settings())
        {
            ParameterSetting setting;
            if (! setter.parse (assignment, setting))
                setter.apply (setting);
        }
        processor.prepareToPlay (DemoMix::kSampleRate, kBlock);
        editor = MultibandEditor::create (processor);
        auto& graph = editor->getGraph();

        const auto demo = DemoMix::make();
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> block (2, kBlock);
        bandgraphpainter::ReadingsArea shown[params::kNumBands];
        const BandGraphGeometry geo ((float) graph.getWidth(), (float) graph.getHeight());
        for (int start = 0; start + kBlock <= demo.samples.getNumSamples(); start += kBlock)
        {
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, demo.samples, c % demo.samples.getNumChannels(), start, kBlock);
            processor.processBlock (block, midi);
            if ((start + kBlock) / kFrameSamples == start / kFrameSamples)
                continue;

            graph.tick();
            Frame frame;
            const auto& a = graph.analyser;
            std::copy (std::begin (a.spectrumDb), std::end (a.spectrumDb), frame.spectrumDb.begin());
            std::copy (std::begin (a.levelDisplayDb), std::end (a.levelDisplayDb), frame.levelDb.begin());
            std::copy (std::begin (a.grDisplayDb), std::end (a.grDisplayDb), frame.reductionDb.begin());
            // As the graph's tick does.
            const auto moved = bandgraphpainter::advanceReadings (geo, graph.snapshot(), shown);
            frame.repainted = moved.getSmallestIntegerContainer();
            frames.push_back (std::move (frame));
        }
    }
};

Playback& playback()
{
    static Playback p;
    return p;
}

void graphPaint (benchmark::State& state)
{
    auto& p = playback();
    auto& graph = p.editor->getGraph();
    juce::Image image (juce::Image::ARGB, graph.getWidth(), graph.getHeight(), true);
    size_t f = 0;
    double pixels = 0.0;
    for (auto _ : state)
    {
        const auto& frame = p.frames[f];
        f = (f + 1) % p.frames.size();
        std::copy (frame.spectrumDb.begin(), frame.spectrumDb.end(), graph.analyser.spectrumDb);
        std::copy (frame.levelDb.begin(), frame.levelDb.end(), graph.analyser.levelDisplayDb);
        std::copy (frame.reductionDb.begin(), frame.reductionDb.end(), graph.analyser.grDisplayDb);
        image.clear (frame.repainted);
        pixels += frame.repainted.getWidth() * frame.repainted.getHeight();
        juce::Graphics g (image);
        g.reduceClipRegion (frame.repainted);
        graph.paint (g);
    }
    state.counters["pixels"] = benchmark::Counter (pixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK (graphPaint)->Unit (benchmark::kMicrosecond);

// The analyser alone, on two windows of the demo's input in turn, so every tick analyses.
void analyserTick (benchmark::State& state)
{
    const auto demo = DemoMix::make();
    std::vector<std::atomic<float>> rings[2] { std::vector<std::atomic<float>> (SpectrumAnalyser::kSize),
                                               std::vector<std::atomic<float>> (SpectrumAnalyser::kSize) };
    for (int r = 0; r < 2; ++r)
        for (int n = 0; n < SpectrumAnalyser::kSize; ++n)
            rings[r][(size_t) n] = demo.samples.getSample (0, (int) DemoMix::kSampleRate + r * kFrameSamples + n);
    const SpectrumAnalyser::BandReadings readings {};
    SpectrumAnalyser analyser;
    int r = 0;
    for (auto _ : state)
    {
        analyser.tick (rings[r].data(), 0, DemoMix::kSampleRate, readings);
        r = 1 - r;
    }
}
BENCHMARK (analyserTick)->Unit (benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
