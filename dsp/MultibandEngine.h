#pragma once

#include "BandEnvelope.h"
#include "CrossoverNetwork.h"
#include "EngineParameters.h"
#include "EngineReadings.h"
#include "MixGains.h"
#include "ParameterTable.h"

struct EngineBlock;

// The whole audio path of the five-band parallel compressor, free of any host or
// framework: crossover split, per-band gain computer and envelope, the smoothed parallel
// mix, and the values published for the display. Not thread-safe except for the
// published readings, which any thread may read at any time.
class MultibandEngine
{
public:
    static constexpr int kBands = params::kNumBands;

    MultibandEngine() noexcept = default;

    // Sets the rate, recomputes the crossovers for it, clears all filter and envelope
    // state and starts the smoothed gains from the parameters' own levels. Never runs
    // concurrently with process.
    void prepare (double sampleRate, const EngineParameters& params) noexcept;

    // Processes numSamples of numChannels in place. Only the first two channels are
    // processed; the rest are cleared. Input samples that are not finite are heard as
    // silence (and counted), and so is any output sample that overflowed, so the output
    // is always finite. Audio thread; never allocates or locks.
    void process (float* const* channels, int numChannels, int numSamples, const EngineParameters& params) noexcept;

    double getSampleRate() const noexcept { return published.sampleRate(); }

    // Meters, analyser ring and crossovers after the last block. Any thread.
    const EngineReadings& readings() const noexcept { return published; }

    // Where every gain's glide stands after the last block, for tests. Not thread-safe.
    const MixGains& glidingGains() const noexcept { return gains; }

private:
    // True when a sample was NaN or infinite (the ring then holds 0 for it).
    bool feedAnalyser (const float* const* channels, int numChannels, int numSamples) noexcept;
    // The block's meters. Also silences any output sample that is not finite, before measuring.
    void publishMeters (const EngineBlock& block) noexcept;
    void publishCrossovers() noexcept;
    void recoverFromNonFinite() noexcept;
    // From the next block on the detectors hear the channels as `mode`, the mode heard so
    // far fading out beneath.
    void startFadeTo (StereoMode mode) noexcept;

    // A stereo mode and its detectors' envelopes, per channel (channel 0's alone while linked).
    struct Detection
    {
        StereoMode mode = StereoMode::linked;
        BandEnvelope envelope[2][kBands];
        // The share of each channel's reduction its band's focus lets through, gliding.
        float focus[2][kBands] {};
    };

    CrossoverNetwork network;
    Detection heard, fading;
    // The fading mode's share of the output, gliding to 0; 0 when one mode plays alone.
    float fadeShare = 0.0f;
    // Until the first block, which takes its mode at once.
    bool modeChosen = false;
    MixGains gains;
    EngineReadings published;
};
