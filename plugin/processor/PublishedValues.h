#pragma once

#include "MultibandEngine.h"

#include <algorithm>

// A read-only view of what the engine publishes for display and for hosts: meters, the
// analyser's input ring and the crossovers in effect. Any thread may read it at any time;
// a reader may see one block's values half-updated, which a display tolerates.
class PublishedValues
{
public:
    static constexpr int kAnalyserRingSize = MultibandEngine::kAnalyserSize;

    explicit PublishedValues (const MultibandEngine& e) noexcept : engine (e) {}

    // Output peak of the last block, channel 0 or 1, in dB (-120 for silence).
    float outLevelDb (int channel) const noexcept { return engine.outLevelDb[channel].load(); }
    // Largest gain reduction of band b (0..4) in the last block, positive dB.
    float bandGainReductionDb (int band) const noexcept { return engine.bandGainReductionDb[band].load(); }
    // Peak of band b's split signal in the last block, in dB (-120 for silence).
    float bandLevelDb (int band) const noexcept { return engine.bandLevelDb[band].load(); }
    // The largest of the bands' gain reductions, positive dB.
    float largestGainReductionDb() const noexcept
    {
        float largest = 0.0f;
        for (int b = 0; b < params::kNumBands; ++b)
            largest = std::max (largest, bandGainReductionDb (b));
        return largest;
    }

    // Input samples that were NaN or infinite and were heard as silence, since the
    // processor was created.
    std::uint64_t nonFiniteInputSamples() const noexcept { return engine.nonFiniteInputSamples.load (std::memory_order_relaxed); }

    // Crossover j (0..3) in Hz as the engine applies it, -1 before the first block.
    float crossoverHz (int j) const noexcept { return engine.network.frequency (j); }
    // The rate the engine was last prepared for, in Hz.
    double sampleRate() const noexcept { return engine.getSampleRate(); }

    // The mono input ring, kAnalyserRingSize samples, and where the next sample goes.
    const std::atomic<float>* analyserRing() const noexcept { return engine.analyserFifo; }
    int analyserWritePos() const noexcept { return engine.analyserWritePos.load (std::memory_order_relaxed); }

private:
    const MultibandEngine& engine;
};
