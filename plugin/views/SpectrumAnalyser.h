#pragma once

#include "MagnitudeSpectrum.h"
#include "ParameterTable.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// The band graph's analyser: every tick it windows the latest 8192 input samples, runs an
// FFT, resamples the magnitudes to 420 log-spaced points from 30 Hz to 20 kHz with a
// +3 dB/octave tilt about 1 kHz, smooths them over time and lets the band meters fall
// back slowly. Message thread only; a tick allocates nothing.
class SpectrumAnalyser
{
public:
    static constexpr int kOrder = 13;
    static constexpr int kSize = 1 << kOrder;
    static constexpr int kPoints = 420;
    static constexpr int kBands = params::kNumBands;
    static constexpr int kChannels = 2;

    SpectrumAnalyser();

    // Frequency in Hz of display point i (0..419).
    static double pointHz (int i) noexcept;

    // The analyser's own reading before smoothing for a magnitude spectrum (bins
    // 0..kSize/2) at a sample rate: level in dB of display point i, tilt included.
    static float pointLevelDb (const float* magnitudes, double sampleRate, int i) noexcept;

    // A band meter's readings of one block: its level and reduction, and its reduction on
    // each detector channel (left and right, or mid and side).
    struct BandReadings
    {
        float levelDb[kBands];
        float gainReductionDb[kBands];
        float channelGainReductionDb[kChannels][kBands];
    };

    // One tick. ring is read oldest first from writePos; a torn read only costs one frame.
    // Returns whether anything shown changed. A window of input that equals the last one,
    // as silence does, is not analysed again.
    bool tick (const std::atomic<float>* ring, int writePos, double sampleRate, const BandReadings& bands) noexcept;

    float spectrumDb[kPoints];
    float levelDisplayDb[kBands];
    float grDisplayDb[kBands];
    // Each detector channel's reduction with the same fall back.
    float channelGrDisplayDb[kChannels][kBands];

private:
    MagnitudeSpectrum fft { kOrder };
    float window[kSize];
    float magnitudes[kSize / 2 + 1];
    float windowed[kSize];  // the input last analysed, windowed
    float pointDb[kPoints]; // its reading before smoothing
    double analysedSampleRate = 0.0;
};
