#pragma once

#include "AnalyserRing.h"
#include "ParameterTable.h"

#include <atomic>
#include <cstdint>

// What the engine publishes for display and for hosts: its meters, the analyser's input
// ring, the crossovers in effect, the rate and the count of input it could not play. The
// engine (or a test standing in for it) writes from one thread; any thread may read at any
// time, and may see one block's values half-updated, which a display tolerates.
class EngineReadings
{
public:
    static constexpr int kOutputs = 2;
    static constexpr int kBands = params::kNumBands;
    static constexpr int kCrossovers = params::kNumCrossovers;
    // The detectors' channels: left and right, or mid and side in Mid/Side.
    static constexpr int kChannels = 2;

    // One block's meters: peaks in dB, -120 for silence, and gain reductions in positive dB.
    struct Meters
    {
        // Silence everywhere, no reduction.
        Meters() noexcept;

        // The larger channel's figures of each band below.
        void takeTheLargerChannels() noexcept;

        float outLevelDb[kOutputs];
        // The peak of each band's split signal, of the larger channel.
        float bandLevelDb[kBands];
        // Each band's largest reduction over the block, of the channel reduced more: the
        // one figure hosts get for it.
        float bandReductionDb[kBands];
        // The same per detector channel (left and right, or mid and side; while linked
        // both the same).
        float channelLevelDb[kChannels][kBands];
        float channelReductionDb[kChannels][kBands];
    };

    // Silent meters, no crossovers yet.
    EngineReadings() noexcept;

    // The writer's, all relaxed: each reading stands alone, and a reader takes whichever
    // block's figure it finds (a seq-cst store is a locked exchange, thirty-two per block).
    void publishMeters (const Meters& m) noexcept
    {
        constexpr auto relaxed = std::memory_order_relaxed;
        for (int c = 0; c < kOutputs; ++c)
            outLevel[c].store (m.outLevelDb[c], relaxed);
        for (int b = 0; b < kBands; ++b)
        {
            bandReduction[b].store (m.bandReductionDb[b], relaxed);
            bandLevel[b].store (m.bandLevelDb[b], relaxed);
            for (int ch = 0; ch < kChannels; ++ch)
            {
                channelReduction[ch][b].store (m.channelReductionDb[ch][b], relaxed);
                channelLevel[ch][b].store (m.channelLevelDb[ch][b], relaxed);
            }
        }
    }
    void publishCrossovers (const float (&hz)[kCrossovers]) noexcept
    {
        for (int j = 0; j < kCrossovers; ++j)
            crossover[j].store (hz[j], std::memory_order_relaxed);
    }
    void publishSampleRate (double hz) noexcept { rate.store (hz, std::memory_order_relaxed); }
    void countNonFiniteInput (std::uint64_t samples) noexcept { nonFinite.fetch_add (samples, std::memory_order_relaxed); }
    AnalyserRing& analyser() noexcept { return ring; }

    // Output peak of the last block, channel 0 or 1, in dB.
    float outLevelDb (int channel) const noexcept { return outLevel[channel].load (std::memory_order_relaxed); }
    // Peak of band b's (0..4) split signal in the last block, in dB.
    float bandLevelDb (int band) const noexcept { return bandLevel[band].load (std::memory_order_relaxed); }
    // Largest gain reduction of band b (0..4) in the last block, positive dB: of the
    // channel reduced more.
    float bandGainReductionDb (int band) const noexcept { return bandReduction[band].load (std::memory_order_relaxed); }
    // The same of one detector channel (0..1): left or right, mid or side in Mid/Side; the
    // two are the same while linked.
    float bandGainReductionDb (int band, int channel) const noexcept { return channelReduction[channel][band].load (std::memory_order_relaxed); }
    float bandLevelDb (int band, int channel) const noexcept { return channelLevel[channel][band].load (std::memory_order_relaxed); }
    // Crossover j (0..3) in Hz as the engine applies it (while it glides, where the current
    // step ends), -1 before the engine is first prepared.
    float crossoverHz (int j) const noexcept { return crossover[j].load (std::memory_order_relaxed); }
    // The rate the engine was last prepared for, in Hz.
    double sampleRate() const noexcept { return rate.load (std::memory_order_relaxed); }
    // Input samples that were NaN or infinite and were heard as silence, since construction.
    std::uint64_t nonFiniteInputSamples() const noexcept { return nonFinite.load (std::memory_order_relaxed); }
    const AnalyserRing& analyser() const noexcept { return ring; }

private:
    std::atomic<float> outLevel[kOutputs];
    std::atomic<float> bandLevel[kBands];
    std::atomic<float> bandReduction[kBands];
    std::atomic<float> channelLevel[kChannels][kBands];
    std::atomic<float> channelReduction[kChannels][kBands];
    std::atomic<float> crossover[kCrossovers];
    std::atomic<double> rate { 48000.0 };
    std::atomic<std::uint64_t> nonFinite { 0 };
    AnalyserRing ring;
};
