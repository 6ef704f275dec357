#include "TruePeakMeter.h"

#include "FiniteSamples.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <utility>

namespace
{
constexpr int kTaps = 12;             // per phase
constexpr int kHistory = kTaps - 1;   // samples a block needs from before its start
constexpr int kChunk = 32;            // outputs per pass of the kernel; a multiple of any vector width

using Phase = std::array<float, kTaps>;

std::size_t index (int i)
{
    return static_cast<std::size_t> (i);
}

// The 48-tap, 4-phase interpolating FIR of ITU-R BS.1770-4, Annex 2 (all taps multiples
// of 2^-16). Phase 0 sums to 1.0016 and phase 1 to 0.9730; the other two phases are
// these reversed, which makes the 48-tap filter symmetric.
constexpr Phase kPhase0 { 0.0017089843750f, 0.0109863281250f, -0.0196533203125f, 0.0332031250000f,
                          -0.0594482421875f, 0.1373291015625f, 0.9721679687500f, -0.1022949218750f,
                          0.0476074218750f, -0.0266113281250f, 0.0148925781250f, -0.0083007812500f };
constexpr Phase kPhase1 { -0.0291748046875f, 0.0292968750000f, -0.0517578125000f, 0.0891113281250f,
                          -0.1665039062500f, 0.4650878906250f, 0.7797851562500f, -0.2003173828125f,
                          0.1015625000000f, -0.0582275390625f, 0.0330810546875f, -0.0189208984375f };

// Phase 3 is phase 0 reversed and phase 2 is phase 1 reversed, so each pair is computed
// from the window folded onto itself: with s = x[k] + x[11-k] and d = x[k] - x[11-k],
// the pair's outputs are S + D and S - D, where S and D are 6-tap sums over s and d with
// the halved sum and difference of the mirrored taps (still exact in float). The larger
// magnitude of the pair is then |S| + |D|. Half the multiplies of the plain form.
constexpr int kHalf = kTaps / 2;
using Folded = std::array<float, kHalf>;

constexpr Folded foldedSum (const Phase& c)
{
    Folded f {};
    for (std::size_t k = 0; k < f.size(); ++k)
        f[k] = (c[k] + c[kTaps - 1 - k]) * 0.5f;
    return f;
}

constexpr Folded foldedDifference (const Phase& c)
{
    Folded f {};
    for (std::size_t k = 0; k < f.size(); ++k)
        f[k] = (c[k] - c[kTaps - 1 - k]) * 0.5f;
    return f;
}

constexpr Folded kSum0 = foldedSum (kPhase0), kDifference0 = foldedDifference (kPhase0);
constexpr Folded kSum1 = foldedSum (kPhase1), kDifference1 = foldedDifference (kPhase1);

// Spelled out term by term so each output is a straight-line expression the vectoriser
// can widen across outputs, with no inner loop left for it to unroll first.
template <std::size_t... K>
inline float dot (const Folded& c, const Folded& v, std::index_sequence<K...>)
{
    return (... + (c[K] * v[K]));
}

// By value, so the compiler sees a plain select it can turn into a vector max.
inline float larger (float a, float b)
{
    return a < b ? b : a;
}

template <std::size_t... K>
inline void foldWindow (const float* w, Folded& s, Folded& d, std::index_sequence<K...>)
{
    ((s[K] = w[K] + w[kTaps - 1 - K], d[K] = w[K] - w[kTaps - 1 - K]), ...);
}

inline float pairPeak (const Folded& sum, const Folded& difference, const Folded& s, const Folded& d)
{
    constexpr auto taps = std::make_index_sequence<kHalf>();
    return std::fabs (dot (sum, s, taps)) + std::fabs (dot (difference, d, taps));
}

// Folds one chunk of kChunk outputs of every phase, and the samples themselves, into the
// running peaks. Positions from `valid` on belong to no real output (the tail of a short
// block) and are masked out. A fixed trip count leaves the vectoriser no remainder loop,
// and every output goes through the same instructions whatever the block split, so the
// split cannot change the result even in the last bit.
inline __attribute__ ((always_inline)) void foldChunk (const float* x, std::array<float, kChunk>& lanes, int valid)
{
    for (int j = 0; j < kChunk; ++j)
    {
        const float* w = x + j;
        Folded s, d;
        foldWindow (w, s, d, std::make_index_sequence<kHalf>());
        const float interpolated = larger (pairPeak (kSum0, kDifference0, s, d), pairPeak (kSum1, kDifference1, s, d));
        const float m = larger (interpolated, std::fabs (w[kHistory]));
        lanes[index (j)] = larger (lanes[index (j)], j < valid ? m : 0.0f);
    }
}

// x holds kHistory samples of history, then numSamples new ones, then padding up to a
// whole number of chunks. The peaks are worked on in a local copy, which the compiler can
// see aliases nothing, so it needs no run-time overlap check (one -O2 would not pay for).
inline __attribute__ ((always_inline)) void foldBlock (const float* x, float* peaks, int numSamples)
{
    std::array<float, kChunk> lanes;
    std::copy (peaks, peaks + kChunk, lanes.begin());
    for (int start = 0; start < numSamples; start += kChunk)
        foldChunk (x + start, lanes, numSamples - start);
    std::copy (lanes.begin(), lanes.end(), peaks);
}

void foldBlockDefault (const float* x, float* lanes, int numSamples)
{
    foldBlock (x, lanes, numSamples);
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__ ((target ("avx2,fma"))) void foldBlockAvx2 (const float* x, float* lanes, int numSamples)
{
    foldBlock (x, lanes, numSamples);
}

// Sixteen outputs a vector: half the instructions of AVX2 where the processor has it.
__attribute__ ((target ("avx512f,avx512vl,avx512dq,fma"))) void foldBlockAvx512 (const float* x, float* lanes, int numSamples)
{
    foldBlock (x, lanes, numSamples);
}
#endif

// Non-finite samples become silence here, before they reach the filter. Whole chunks go
// through a fixed-count loop, which -O2 vectorises; only the remainder is done one by one.
void copyFinite (const float* __restrict source, float* __restrict destination, int numSamples)
{
    int i = 0;
    for (; i + kChunk <= numSamples; i += kChunk)
        for (int j = 0; j < kChunk; ++j)
            destination[index (i + j)] = finiteOrSilence (source[i + j]);
    for (; i < numSamples; ++i)
        destination[index (i)] = finiteOrSilence (source[i]);
}

using Kernel = void (*) (const float*, float*, int);

Kernel chooseKernel()
{
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl") && __builtin_cpu_supports ("avx512dq"))
        return foldBlockAvx512;
    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
        return foldBlockAvx2;
#endif
    return foldBlockDefault;
}

} // namespace

TruePeakMeter::TruePeakMeter (int channelCount, int blockSize)
    : numChannels (std::max (0, channelCount)),
      maxBlockSize (std::max (1, blockSize)),
      stride (kHistory + (maxBlockSize + kChunk - 1) / kChunk * kChunk),
      work (index (numChannels) * index (stride), 0.0f),
      lanes (index (numChannels) * index (kChunk), 0.0f),
      kernel (chooseKernel())
{
}

void TruePeakMeter::add (const float* const* channels, int numSamples)
{
    if (channels == nullptr)
        return;
    for (int done = 0; done < numSamples;)
    {
        const int piece = std::min (maxBlockSize, numSamples - done);
        addPiece (channels, done, piece);
        done += piece;
    }
}

void TruePeakMeter::addPiece (const float* const* channels, int offset, int numSamples)
{
    for (int c = 0; c < numChannels; ++c)
    {
        float* x = work.data() + index (c) * index (stride);
        const float* source = channels[c] + offset;

        copyFinite (source, x + kHistory, numSamples);
        kernel (x, lanes.data() + index (c) * index (kChunk), numSamples);

        // The last kHistory samples become the next block's history.
        std::copy (x + numSamples, x + numSamples + kHistory, x);
    }
}

double TruePeakMeter::peak() const
{
    float largest = 0.0f;
    for (const float lane : lanes)
        largest = std::max (largest, lane);
    return static_cast<double> (largest);
}

void TruePeakMeter::restartPeak() noexcept
{
    std::fill (lanes.begin(), lanes.end(), 0.0f);
}

void TruePeakMeter::reset() noexcept
{
    std::fill (work.begin(), work.end(), 0.0f);
    restartPeak();
}
