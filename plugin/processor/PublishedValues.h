#pragma once

#include "MultibandEngine.h"

#include <algorithm>

// A read-only view of what the engine publishes for display and for hosts: meters, the
// analyser's input ring and the crossovers in effect. Any thread may read it at any time;
// a reader may see one block's values half-updated, which a display tolerates.
class PublishedValues
{
public:
    static constexpr int kAnalyserRingSize = AnalyserRing::kSize;

    explicit PublishedValues (const MultibandEngine& e) noexcept : readings (e.readings()) {}
    // Readings written by something other than an engine, such as a test feeding a display.
    explicit PublishedValues (const EngineReadings& r) noexcept : readings (r) {}

    // Output peak of the last block, channel 0 or 1, in dB (-120 for silence).
    float outLevelDb (int channel) const noexcept { return readings.outLevelDb (channel); }
    // Largest gain reduction of band b (0..4) in the last block, positive dB: of the
    // channel reduced more, the one figure hosts get.
    float bandGainReductionDb (int band) const noexcept { return readings.bandGainReductionDb (band); }
    // Peak of band b's split signal in the last block, in dB (-120 for silence): of the
    // louder channel.
    float bandLevelDb (int band) const noexcept { return readings.bandLevelDb (band); }
    // The same of one channel (0..1) of the detectors: left or right Unlinked, mid or side
    // in Mid/Side; the two are the same Linked.
    float bandGainReductionDb (int band, int channel) const noexcept { return readings.bandGainReductionDb (band, channel); }
    float bandLevelDb (int band, int channel) const noexcept { return readings.bandLevelDb (band, channel); }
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
    std::uint64_t nonFiniteInputSamples() const noexcept { return readings.nonFiniteInputSamples(); }

    // Crossover j (0..3) in Hz as the engine applies it, -1 before the engine is prepared.
    float crossoverHz (int j) const noexcept { return readings.crossoverHz (j); }
    // The rate the engine was last prepared for, in Hz.
    double sampleRate() const noexcept { return readings.sampleRate(); }

    // The mono input ring, kAnalyserRingSize samples, and where the next sample goes.
    const std::atomic<float>* analyserRing() const noexcept { return readings.analyser().samples(); }
    int analyserWritePos() const noexcept { return readings.analyser().writePosition(); }

private:
    const EngineReadings& readings;
};
