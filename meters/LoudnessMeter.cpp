#include "LoudnessMeter.h"

#include "FiniteSamples.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
// BS.1770's loudness of a mean square: its -0.691 dB offset makes a 997 Hz sine at 0 dBFS
// on one channel read -3.01 LUFS.
constexpr double kOffsetDb = -0.691;
constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kIntegratedGateLu = -10.0, kRangeGateLu = -20.0;
// Histogram bins: 0.01 LU from the absolute gate up to +10 LUFS (louder ones share the top
// bin, whose summed energy stays exact).
constexpr double kBinsPerLu = 100.0;
constexpr int kBins = 8000;
constexpr int kSubBlocksPerBlock = 4;       // 400 ms
constexpr int kSubBlocksPerShortTerm = 30;  // 3 s
// A short-term value for the range every 100 ms: EBU Tech 3342 (2016) asks windows to
// overlap by at least 2.9 s. libebur128 takes one a second (the 2011 text's 2 s).
constexpr int kSubBlocksPerRangeStep = 1;

double loudnessOf (double energy) noexcept { return kOffsetDb + 10.0 * std::log10 (energy); }

// Both channels side by side in one vector of two doubles (the second silent for mono):
// the filters cost a channel's instructions for the pair. Both sections in direct form I,
// in double: the 38 Hz high-pass at 192 kHz needs it.
using Pair = double __attribute__ ((vector_size (16)));

double filterAndSquare (const float* const* channels, int numChannels, int offset, int numSamples,
                        double (&state)[8][LoudnessMeter::kMaxChannels], const double (&shelf)[5], const double (&highPass)[5]) noexcept
{
    const auto splat = [] (double v) { return Pair { v, v }; };
    const Pair b0 = splat (shelf[0]), b1 = splat (shelf[1]), b2 = splat (shelf[2]), a1 = splat (shelf[3]), a2 = splat (shelf[4]);
    const Pair hb0 = splat (highPass[0]), hb1 = splat (highPass[1]), hb2 = splat (highPass[2]), ha1 = splat (highPass[3]),
               ha2 = splat (highPass[4]);
    // The shelf's last two inputs and outputs, then the high-pass's (whose input is y).
    Pair z[8];
    for (int k = 0; k < 8; ++k)
        z[k] = Pair { state[k][0], state[k][1] };
    Pair sums {};
    const float* left = channels[0] + offset;
    const float* right = numChannels > 1 ? channels[1] + offset : nullptr;
    for (int i = 0; i < numSamples; ++i)
    {
        const Pair x { finiteOrSilence (left[i]), right != nullptr ? finiteOrSilence (right[i]) : 0.0 };
        const Pair y = (b0 * x + b1 * z[0] + b2 * z[1] - a2 * z[3]) - a1 * z[2];
        z[1] = z[0];
        z[0] = x;
        z[3] = z[2];
        z[2] = y;
        const Pair w = (hb0 * y + hb1 * z[4] + hb2 * z[5] - ha2 * z[7]) - ha1 * z[6];
        z[5] = z[4];
        z[4] = y;
        z[7] = z[6];
        z[6] = w;
        sums += w * w;
    }
    for (int k = 0; k < 8; ++k)
        for (int c = 0; c < LoudnessMeter::kMaxChannels; ++c)
            // A state decaying through silence would reach the slow subnormal range.
            state[k][c] = std::fabs (z[k][c]) < 1.0e-30 ? 0.0 : z[k][c];
    return sums[0] + sums[1];
}
} // namespace

double LoudnessMeter::Histogram::loudness (int bin) const noexcept
{
    return loudnessOf (energies[(size_t) bin] / (double) counts[(size_t) bin]);
}

void LoudnessMeter::Histogram::clear() noexcept
{
    std::fill (counts.begin(), counts.end(), 0);
    std::fill (energies.begin(), energies.end(), 0.0);
}

void LoudnessMeter::Histogram::add (double energy) noexcept
{
    if (! (energy > 0.0))
        return;
    const double lufs = loudnessOf (energy);
    // The absolute gate: only blocks above it count, for the range as for the integration.
    if (! (lufs > kAbsoluteGateLufs))
        return;
    const int bin = std::min (kBins - 1, (int) ((lufs - kAbsoluteGateLufs) * kBinsPerLu));
    ++counts[(size_t) bin];
    energies[(size_t) bin] += energy;
}

void LoudnessMeter::prepare (double sampleRate, int numChannels)
{
    channelCount = std::clamp (numChannels, 1, kMaxChannels);
    blockFrames = sampleRate >= kLowestSampleRate ? (int) std::lround (sampleRate / 10.0) : 0;
    blocks.counts.assign (kBins, 0);
    blocks.energies.assign (kBins, 0.0);
    shortTerms.counts.assign (kBins, 0);
    shortTerms.energies.assign (kBins, 0.0);

    // The two sections from the analogue prototypes of BS.1770's 48 kHz coefficients, as
    // libebur128 derives them, so that every rate has the same curve.
    if (blockFrames > 0)
    {
        double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        double k = std::tan (kPi * f0 / sampleRate);
        const double vh = std::pow (10.0, gainDb / 20.0), vb = std::pow (vh, 0.4996667741545416);
        double a0 = 1.0 + k / q + k * k;
        const double shelfCoefficients[5] = { (vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                                              2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
        std::copy (std::begin (shelfCoefficients), std::end (shelfCoefficients), shelf);
        f0 = 38.13547087602444;
        q = 0.5003270373238773;
        k = std::tan (kPi * f0 / sampleRate);
        a0 = 1.0 + k / q + k * k;
        const double highPassCoefficients[5] = { 1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
        std::copy (std::begin (highPassCoefficients), std::end (highPassCoefficients), highPass);
    }
    reset();
}

void LoudnessMeter::reset() noexcept
{
    for (auto& channel : state)
        std::fill (std::begin (channel), std::end (channel), 0.0);
    sum = 0.0;
    filled = 0;
    std::fill (std::begin (ring), std::end (ring), 0.0);
    ringNext = 0;
    subBlocks = 0;
    blocks.clear();
    shortTerms.clear();
}

void LoudnessMeter::add (const float* const* channels, int numSamples) noexcept
{
    if (blockFrames == 0 || channels == nullptr)
        return;
    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (numSamples - done, blockFrames - filled);
        sum += filterAndSquare (channels, channelCount, done, n, state, shelf, highPass);
        filled += n;
        done += n;
        if (filled == blockFrames)
            finishSubBlock();
    }
}

void LoudnessMeter::finishSubBlock() noexcept
{
    ring[ringNext] = sum / blockFrames;
    ringNext = (ringNext + 1) % kRing;
    ++subBlocks;
    sum = 0.0;
    filled = 0;
    if (subBlocks >= kSubBlocksPerBlock)
        blocks.add (windowEnergy (kSubBlocksPerBlock));
    if (subBlocks >= kSubBlocksPerShortTerm && (subBlocks - kSubBlocksPerShortTerm) % kSubBlocksPerRangeStep == 0)
        shortTerms.add (windowEnergy (kSubBlocksPerShortTerm));
}

double LoudnessMeter::windowEnergy (int count) const noexcept
{
    double total = 0.0;
    for (int i = 1; i <= count; ++i)
        total += ring[(ringNext - i + kRing) % kRing];
    return total / count;
}

std::optional<double> LoudnessMeter::momentaryLufs() const noexcept
{
    if (subBlocks < kSubBlocksPerBlock)
        return std::nullopt;
    const auto energy = windowEnergy (kSubBlocksPerBlock);
    return energy > 0.0 ? std::optional<double> (loudnessOf (energy)) : std::nullopt;
}

std::optional<double> LoudnessMeter::shortTermLufs() const noexcept
{
    if (subBlocks < kSubBlocksPerShortTerm)
        return std::nullopt;
    const auto energy = windowEnergy (kSubBlocksPerShortTerm);
    return energy > 0.0 ? std::optional<double> (loudnessOf (energy)) : std::nullopt;
}

std::optional<double> LoudnessMeter::gatedLoudness (const Histogram& h, double gateLu) noexcept
{
    std::uint64_t count = 0;
    double energy = 0.0;
    for (int bin = 0; bin < kBins; ++bin)
    {
        count += h.counts[(size_t) bin];
        energy += h.energies[(size_t) bin];
    }
    if (count == 0)
        return std::nullopt;
    return loudnessOf (energy / (double) count) + gateLu;
}

std::optional<double> LoudnessMeter::integratedLufs() const noexcept
{
    if (blockFrames == 0)
        return std::nullopt;
    const auto gate = gatedLoudness (blocks, kIntegratedGateLu);
    if (! gate)
        return std::nullopt;
    std::uint64_t count = 0;
    double energy = 0.0;
    for (int bin = 0; bin < kBins; ++bin)
        if (blocks.counts[(size_t) bin] > 0 && blocks.loudness (bin) > *gate)
        {
            count += blocks.counts[(size_t) bin];
            energy += blocks.energies[(size_t) bin];
        }
    return count > 0 ? std::optional<double> (loudnessOf (energy / (double) count)) : std::nullopt;
}

std::optional<double> LoudnessMeter::rangeLu() const noexcept
{
    if (blockFrames == 0)
        return std::nullopt;
    const auto gate = gatedLoudness (shortTerms, kRangeGateLu);
    if (! gate)
        return std::nullopt;
    std::uint64_t count = 0;
    for (int bin = 0; bin < kBins; ++bin)
        if (shortTerms.counts[(size_t) bin] > 0 && shortTerms.loudness (bin) > *gate)
            count += shortTerms.counts[(size_t) bin];
    if (count == 0)
        return std::nullopt;
    // The 10th and 95th percentiles of the gated short-term values.
    const auto low = (std::uint64_t) std::llround ((double) (count - 1) * 0.10);
    const auto high = (std::uint64_t) std::llround ((double) (count - 1) * 0.95);
    std::optional<double> lowLufs, highLufs;
    std::uint64_t seen = 0;
    for (int bin = 0; bin < kBins && ! highLufs; ++bin)
    {
        if (shortTerms.counts[(size_t) bin] == 0 || ! (shortTerms.loudness (bin) > *gate))
            continue;
        seen += shortTerms.counts[(size_t) bin];
        // Within a bin, the mean of its values stands for each of them.
        const double value = shortTerms.loudness (bin);
        if (! lowLufs && seen > low)
            lowLufs = value;
        if (seen > high)
            highLufs = value;
    }
    return *highLufs - *lowLufs;
}
