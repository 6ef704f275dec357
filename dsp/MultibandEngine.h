#pragma once

#include "BandEnvelope.h"
#include "CrossoverNetwork.h"
#include "EngineParameters.h"
#include "ParameterTable.h"

#include <atomic>
#include <cstdint>

// The whole audio path of the five-band parallel compressor, free of any host or
// framework: crossover split, per-band gain computer and envelope, the smoothed parallel
// mix, and the values published for the display. Not thread-safe except for the
// published values, which any thread may read at any time.
class MultibandEngine
{
public:
    static constexpr int kBands = params::kNumBands;
    static constexpr int kAnalyserSize = 8192;
    static constexpr int kAnalyserMask = kAnalyserSize - 1;

    MultibandEngine() noexcept;

    // Sets the rate, recomputes the crossovers for it, clears all filter and envelope
    // state and starts the smoothed gains from the parameters' own levels. Never runs
    // concurrently with process.
    void prepare (double sampleRate, const EngineParameters& params) noexcept;

    // Processes numSamples of numChannels in place. Only the first two channels are
    // processed; the rest are cleared. Input samples that are not finite are heard as
    // silence (and counted), and so is any output sample that overflowed, so the output
    // is always finite. Audio thread; never allocates or locks.
    void process (float* const* channels, int numChannels, int numSamples, const EngineParameters& params) noexcept;

    double getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }

    CrossoverNetwork network;
    BandEnvelope envelope[kBands];
    float bandMixGain[kBands];
    float bandDryGain[kBands];
    float dryGain = 1.0f;
    float outGain = 1.0f;
    float deltaMix = 0.0f; // 0: the output, 1: the delta; glides between
    float bypassMix = 0.0f; // 0: the processed sound, 1: the input; glides between
    float inputGain = 1.0f; // the input's while bypassed (Match)

    // Published after every block (seq-cst atomics).
    std::atomic<float> outLevelDb[2];
    std::atomic<float> bandGainReductionDb[kBands];
    std::atomic<float> bandLevelDb[kBands];
    // Input samples that were NaN or infinite, replaced with silence, since construction.
    std::atomic<std::uint64_t> nonFiniteInputSamples { 0 };

    // Ring of the mono input for the analyser. Written with relaxed atomics: a reader
    // may see part of a block, which the analyser's windowing tolerates.
    std::atomic<float> analyserFifo[kAnalyserSize];
    std::atomic<int> analyserWritePos { 0 };

private:
    // True when a sample was NaN or infinite (the ring then holds 0 for it).
    bool feedAnalyser (const float* const* channels, int numChannels, int numSamples) noexcept;
    // Also silences any output sample that is not finite, before measuring.
    void publishMeters (float* const* channels, int numChannels, int numSamples,
                        const float (&grMax)[kBands], const float (&peakMax)[kBands]) noexcept;
    void recoverFromNonFinite() noexcept;

    std::atomic<double> sampleRate { 48000.0 };
};
