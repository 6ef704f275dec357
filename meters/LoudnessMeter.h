#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Loudness by ITU-R BS.1770-4 and EBU R 128: K-weighting at any sample rate, momentary
// (400 ms) and short-term (3 s) loudness, integrated loudness with the absolute (-70 LUFS)
// and relative (-10 LU) gates, and loudness range (EBU Tech 3342).
//
// Gating blocks are 400 ms long every 100 ms; short-term values for the range are taken
// every 100 ms, as Tech 3342 asks since 2016 (and ffmpeg does; libebur128 still takes one a
// second, which can read a range several LU apart around silence). Gated blocks go into histograms of 0.01 LU bins that
// keep each bin's summed energy, so memory is fixed however long the programme runs and
// the integrated loudness is exact but for blocks within 0.01 LU of the relative gate.
//
// prepare() takes all memory; add(), reset() and the readings never allocate or lock, so
// the audio thread may measure. Readings are nothing until there is something to read:
// momentary before 400 ms, short-term before 3 s, integrated and range while every block
// is gated out (silence). Non-finite samples are measured as silence.
class LoudnessMeter
{
public:
    static constexpr int kMaxChannels = 2;
    // Quieter blocks count as silence, for the integration, the range and a match.
    static constexpr double kAbsoluteGateLufs = -70.0;

    // A rate below Loudness' lowest gives no readings at all (see kLowestSampleRate).
    void prepare (double sampleRate, int numChannels);
    bool isMeasuring() const noexcept { return blockFrames > 0; }

    // Starts again from silence: every reading, the integration and the range.
    void reset() noexcept;

    // numChannels as prepared (1 or 2).
    void add (const float* const* channels, int numSamples) noexcept;
    // The same blocks' worth for two meters prepared alike (the input's and the output's):
    // one pass of the filters serves both, for about the cost of one.
    static void addBoth (LoudnessMeter& first, const float* const* a, LoudnessMeter& second, const float* const* b,
                         int numSamples) noexcept;

    // 100 ms pieces measured since the last reset: the readings change only when it does.
    std::int64_t piecesMeasured() const noexcept { return subBlocks; }

    std::optional<double> momentaryLufs() const noexcept;
    std::optional<double> shortTermLufs() const noexcept;
    std::optional<double> integratedLufs() const noexcept;
    std::optional<double> rangeLu() const noexcept;

    // K-weighting's high shelf sits at 1.5 kHz; below this rate it cannot be built and a
    // "loudness" would mean nothing.
    static constexpr double kLowestSampleRate = 8000.0;

private:
    struct Histogram
    {
        std::vector<std::uint64_t> counts;
        std::vector<double> energies;
        int lowest = 0, highest = -1; // the bins in use
        void clear() noexcept;
        void add (double energy) noexcept;
        // The loudness of a bin's blocks together (the bin must hold some).
        double loudness (int bin) const noexcept;
        // The blocks of the bins louder than lufs, counted and their energy summed.
        struct Sum
        {
            std::uint64_t count = 0;
            double energy = 0.0;
        };
        Sum above (double lufs) const noexcept;
    };

    void finishSubBlock() noexcept;
    double windowEnergy (int subBlocks) const noexcept;
    static std::optional<double> gatedLoudness (const Histogram& h, double aboveLufs) noexcept;

    int channelCount = 0;
    int blockFrames = 0; // samples in 100 ms; 0 when not measuring
    double shelf[5] { 1.0 }, highPass[5] { 1.0 }; // b0 b1 b2 a1 a2 of each section
    double state[kMaxChannels][8] {};            // per channel, each section's last two inputs and outputs
    double sum = 0.0;                 // K-weighted squares of this 100 ms, all channels
    int filled = 0;                   // samples of it so far

    static constexpr int kRing = 30; // 100 ms sub-blocks in 3 s
    double ring[kRing] {};
    int ringNext = 0;
    std::int64_t subBlocks = 0; // completed, ever (since reset)

    Histogram blocks, shortTerms;
    std::vector<float> silence; // 100 ms of it: the second channel of a mono meter
};
