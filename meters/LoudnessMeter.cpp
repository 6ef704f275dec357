#include "LoudnessMeter.h"

#include "FiniteSamples.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr double kPi = 3.14159265358979323846;
// BS.1770's loudness of a mean square: its -0.691 dB offset makes a 997 Hz sine at 0 dBFS
// on one channel read -3.01 LUFS.
constexpr double kOffsetDb = -0.691;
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

// Channels side by side in one vector of doubles, a lane each: two (a stereo meter, the
// second lane silent for mono) or four (two meters fed the same blocks, as the plug-in's
// input and output meters are): the filters cost one channel's instructions for them all.
// Both sections in direct form I, in double: the 38 Hz high-pass at 192 kHz needs it.
typedef double TwoDoubles __attribute__ ((vector_size (16)));
typedef double FourDoubles __attribute__ ((vector_size (32)));
template <unsigned lanes> struct LaneVector;
template <> struct LaneVector<2> { using Type = TwoDoubles; };
template <> struct LaneVector<4> { using Type = FourDoubles; };

// Four samples of each source at once: loaded as one vector, made finite and widened
// together, then turned so that each of the four vectors holds one instant of every lane.
// Fewer instructions than gathering the lanes sample by sample, in the loop that costs most.
typedef float FourFloats __attribute__ ((vector_size (16)));
typedef int FourInts __attribute__ ((vector_size (16)));

inline __attribute__ ((always_inline)) FourDoubles fourFinite (const float* source) noexcept
{
    FourFloats x;
    std::memcpy (&x, source, sizeof x);
    const FourInts bits = (FourInts) x;
    const FourInts finite = (FourFloats) (bits & 0x7fffffff) <= FLT_MAX; // all ones where finite; NaN compares false
    return __builtin_convertvector ((FourFloats) (bits & finite), FourDoubles);
}

template <unsigned lanes>
inline __attribute__ ((always_inline)) void gatherFour (const float* const (&sources)[lanes], int i, typename LaneVector<lanes>::Type (&x)[4]) noexcept
{
    if constexpr (lanes == 2)
    {
        const FourDoubles a = fourFinite (sources[0] + i), b = fourFinite (sources[1] + i);
        x[0] = __builtin_shufflevector (a, b, 0, 4);
        x[1] = __builtin_shufflevector (a, b, 1, 5);
        x[2] = __builtin_shufflevector (a, b, 2, 6);
        x[3] = __builtin_shufflevector (a, b, 3, 7);
    }
    else
    {
        const FourDoubles a = fourFinite (sources[0] + i), b = fourFinite (sources[1] + i), c = fourFinite (sources[2] + i),
                          d = fourFinite (sources[3] + i);
        const FourDoubles evenAb = __builtin_shufflevector (a, b, 0, 4, 2, 6), oddAb = __builtin_shufflevector (a, b, 1, 5, 3, 7);
        const FourDoubles evenCd = __builtin_shufflevector (c, d, 0, 4, 2, 6), oddCd = __builtin_shufflevector (c, d, 1, 5, 3, 7);
        x[0] = __builtin_shufflevector (evenAb, evenCd, 0, 1, 4, 5);
        x[1] = __builtin_shufflevector (oddAb, oddCd, 0, 1, 4, 5);
        x[2] = __builtin_shufflevector (evenAb, evenCd, 2, 3, 6, 7);
        x[3] = __builtin_shufflevector (oddAb, oddCd, 2, 3, 6, 7);
    }
}

// sources: one per lane (silence for a missing channel); states: each lane's eight (the shelf's last two
// inputs and outputs, then the high-pass's, whose input is the shelf's output); sums: each
// lane's K-weighted squares, added to.
template <unsigned lanes>
inline __attribute__ ((always_inline)) void filterLanes (const float* const (&sources)[lanes], int numSamples,
                                                         double* const (&states)[lanes], const double (&shelf)[5],
                                                         const double (&highPass)[5], double (&sums)[lanes]) noexcept
{
    using V = typename LaneVector<lanes>::Type;
    // A scalar with a vector is the scalar in every lane.
    const V zero {};
    const V b0 = zero + shelf[0], b1 = zero + shelf[1], b2 = zero + shelf[2], a1 = zero + shelf[3], a2 = zero + shelf[4];
    const V hb0 = zero + highPass[0], hb1 = zero + highPass[1], hb2 = zero + highPass[2], ha1 = zero + highPass[3],
            ha2 = zero + highPass[4];
    V z[8];
    for (int k = 0; k < 8; ++k)
    {
        double lanesOfK[lanes];
        for (unsigned l = 0; l < lanes; ++l)
            lanesOfK[l] = states[l][k];
        std::memcpy (&z[k], lanesOfK, sizeof (V));
    }
    V total {};
    const auto filter = [&] (V x) {
        const V y = (b0 * x + b1 * z[0] + b2 * z[1] - a2 * z[3]) - a1 * z[2];
        z[1] = z[0];
        z[0] = x;
        z[3] = z[2];
        z[2] = y;
        const V w = (hb0 * y + hb1 * z[4] + hb2 * z[5] - ha2 * z[7]) - ha1 * z[6];
        z[5] = z[4];
        z[4] = y;
        z[7] = z[6];
        z[6] = w;
        total += w * w;
    };
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        V x[4];
        gatherFour<lanes> (sources, i, x);
        for (const V& instant : x)
            filter (instant);
    }
    for (; i < numSamples; ++i)
    {
        V x {};
        for (unsigned l = 0; l < lanes; ++l)
            x[l] = finiteOrSilence (sources[l][i]);
        filter (x);
    }
    for (unsigned l = 0; l < lanes; ++l)
    {
        sums[l] += total[l];
        // A state decaying through silence would reach the slow subnormal range.
        for (int k = 0; k < 8; ++k)
            states[l][k] = std::fabs (z[k][l]) < 1.0e-30 ? 0.0 : z[k][l];
    }
}

using FourLanes = void (*) (const float* const (&)[4], int, double* const (&)[4], const double (&)[5], const double (&)[5], double (&)[4]);

void twoLanes (const float* const (&s)[2], int n, double* const (&z)[2], const double (&a)[5], const double (&b)[5], double (&t)[2]) noexcept
{
    filterLanes<2> (s, n, z, a, b, t);
}

void fourLanes (const float* const (&s)[4], int n, double* const (&z)[4], const double (&a)[5], const double (&b)[5], double (&t)[4]) noexcept
{
    filterLanes<4> (s, n, z, a, b, t);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four doubles fill one AVX register; fused multiply-adds halve each output's wait on the
// one before it.
__attribute__ ((target ("avx2,fma"))) void fourLanesAvx2 (const float* const (&s)[4], int n, double* const (&z)[4], const double (&a)[5],
                                                    const double (&b)[5], double (&t)[4]) noexcept
{
    filterLanes<4> (s, n, z, a, b, t);
}
#endif

FourLanes chooseFourLanes() noexcept
{
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
        return fourLanesAvx2;
#endif
    return fourLanes;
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
    lowest = kBins;
    highest = -1;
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
    lowest = std::min (lowest, bin);
    highest = std::max (highest, bin);
}

void LoudnessMeter::prepare (double sampleRate, int numChannels)
{
    channelCount = std::clamp (numChannels, 1, kMaxChannels);
    blockFrames = sampleRate >= kLowestSampleRate ? (int) std::lround (sampleRate / 10.0) : 0;
    silence.assign ((size_t) std::max (blockFrames, 1), 0.0f);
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
        const float* const sources[2] = { channels[0] + done, channelCount > 1 ? channels[1] + done : silence.data() };
        double* const states[2] = { state[0], state[1] };
        double sums[2] {};
        twoLanes (sources, n, states, shelf, highPass, sums);
        sum += sums[0] + sums[1];
        filled += n;
        done += n;
        if (filled == blockFrames)
            finishSubBlock();
    }
}

void LoudnessMeter::addBoth (LoudnessMeter& first, const float* const* a, LoudnessMeter& second, const float* const* b,
                             int numSamples) noexcept
{
    // Only meters at one rate and one step share the filters' pass.
    if (first.blockFrames != second.blockFrames || first.filled != second.filled || first.blockFrames == 0 || a == nullptr || b == nullptr
        || first.channelCount != second.channelCount)
    {
        first.add (a, numSamples);
        second.add (b, numSamples);
        return;
    }
    static const FourLanes four = chooseFourLanes();
    const bool stereo = first.channelCount > 1;
    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (numSamples - done, first.blockFrames - first.filled);
        const float* const sources[4] = { a[0] + done, stereo ? a[1] + done : first.silence.data(), b[0] + done,
                                          stereo ? b[1] + done : first.silence.data() };
        double* const states[4] = { first.state[0], first.state[1], second.state[0], second.state[1] };
        double sums[4] {};
        four (sources, n, states, first.shelf, first.highPass, sums);
        first.sum += sums[0] + sums[1];
        second.sum += sums[2] + sums[3];
        for (auto* meter : { &first, &second })
        {
            meter->filled += n;
            if (meter->filled == meter->blockFrames)
                meter->finishSubBlock();
        }
        done += n;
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

LoudnessMeter::Histogram::Sum LoudnessMeter::Histogram::above (double lufs) const noexcept
{
    Sum total;
    for (int bin = lowest; bin <= highest; ++bin)
        if (counts[(size_t) bin] > 0 && loudness (bin) > lufs)
        {
            total.count += counts[(size_t) bin];
            total.energy += energies[(size_t) bin];
        }
    return total;
}

std::optional<double> LoudnessMeter::gatedLoudness (const Histogram& h, double gateLu) noexcept
{
    // Every block held passed the absolute gate already.
    const auto all = h.above (-std::numeric_limits<double>::infinity());
    if (all.count == 0)
        return std::nullopt;
    return loudnessOf (all.energy / (double) all.count) + gateLu;
}

std::optional<double> LoudnessMeter::integratedLufs() const noexcept
{
    if (blockFrames == 0)
        return std::nullopt;
    const auto gate = gatedLoudness (blocks, kIntegratedGateLu);
    if (! gate)
        return std::nullopt;
    const auto gated = blocks.above (*gate);
    return gated.count > 0 ? std::optional<double> (loudnessOf (gated.energy / (double) gated.count)) : std::nullopt;
}

std::optional<double> LoudnessMeter::rangeLu() const noexcept
{
    if (blockFrames == 0)
        return std::nullopt;
    const auto gate = gatedLoudness (shortTerms, kRangeGateLu);
    if (! gate)
        return std::nullopt;
    const auto count = shortTerms.above (*gate).count;
    if (count == 0)
        return std::nullopt;
    // The 10th and 95th percentiles of the gated short-term values.
    const auto low = (std::uint64_t) std::llround ((double) (count - 1) * 0.10);
    const auto high = (std::uint64_t) std::llround ((double) (count - 1) * 0.95);
    std::optional<double> lowLufs, highLufs;
    std::uint64_t seen = 0;
    for (int bin = shortTerms.lowest; bin <= shortTerms.highest && ! highLufs; ++bin)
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
