#pragma once

#include "LoudnessMeter.h"
#include "TruePeakMeter.h"

#include <atomic>
#include <limits>
#include <memory>
#include <vector>

// What the window needs to judge the sound fairly, measured on the audio thread: the
// loudness of the input and of the output (short-term, and integrated since a reset), the
// output's true peak and its largest since a reset; and from them the gain that plays a
// bypassed input at the processed sound's loudness (Match).
//
// The match is the processed output's short-term loudness less the input's, taken only
// after 3 s of processing (so the window holds no bypassed audio), bounded, and held
// while bypassed or silent.
class ListeningMeters
{
public:
    static constexpr float kMatchRangeDb = 12.0f;
    // The true-peak ceiling the window warns at: EBU R 128's most for delivery.
    static constexpr float kCeilingDbtp = -1.0f;

    // Before audio; allocates, then starts the measurements (restart()).
    void prepare (double sampleRate, int numChannels, int maxBlockSize);
    // Audio thread: every measurement and the match start again from silence, as after
    // prepare(). Never allocates.
    void restart() noexcept;

    // Channels measured (1 or 2): a block must bring at least as many.
    int channels() const noexcept { return channelCount; }

    // Audio thread: the block as it arrives, then as it leaves (processed: not bypassed).
    void measureInput (const float* const* channels, int numSamples) noexcept;
    void measureOutput (const float* const* channels, int numSamples, bool processed) noexcept;
    // Audio thread: the gain for a bypassed signal, 0 dB until there is a match.
    float matchGainDb() const noexcept { return matchDb; }

    // Any thread: the integrated readings and the held peak start again.
    void requestReset() noexcept { resetRequested.store (true); }

    // Any thread: LUFS and dBTP, kNoReading where there is none: before the first block is
    // measured, and from a reset or a prepare until the next one is (a host may prepare and
    // show the window long before it processes).
    static constexpr float kNoReading = std::numeric_limits<float>::quiet_NaN();
    float inputShortTermLufs() const noexcept { return measured (inShortTerm); }
    float outputShortTermLufs() const noexcept { return measured (outShortTerm); }
    float inputIntegratedLufs() const noexcept { return measured (inIntegrated); }
    float outputIntegratedLufs() const noexcept { return measured (outIntegrated); }
    // Over the last 100 ms or so, and the largest since the reset.
    float outputTruePeakDbtp() const noexcept { return measured (outTruePeak); }
    float outputTruePeakMaxDbtp() const noexcept { return measured (outTruePeakMax); }

private:
    void publish() noexcept;
    // A reset waiting for the audio thread voids what was measured before it.
    float measured (const std::atomic<float>& value) const noexcept { return resetRequested.load() ? kNoReading : value.load(); }

    LoudnessMeter input, output;
    std::unique_ptr<TruePeakMeter> truePeak;
    // The block as it arrived, measured with the output in one pass of the filters.
    std::vector<float> arrived[LoudnessMeter::kMaxChannels];
    int arrivedSamples = -1; // -1: measured already (a block longer than prepared for)
    int channelCount = 0;
    double rate = 48000.0;
    float matchDb = 0.0f;
    std::int64_t processedSamples = 0; // since the last bypassed block
    std::int64_t publishedPieces = -1;
    float heldPeak = 0.0f;
    std::atomic<bool> resetRequested { false };
    std::atomic<float> inShortTerm { kNoReading }, outShortTerm { kNoReading }, inIntegrated { kNoReading },
        outIntegrated { kNoReading }, outTruePeak { kNoReading }, outTruePeakMax { kNoReading };
};
