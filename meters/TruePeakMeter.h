#pragma once

#include <vector>

// True peak of a stream of blocks, by 4x oversampling through the BS.1770 interpolation
// filter. The renderer used to take it from libebur128, whose true-peak pass was most of
// a render's time; this one does the same job with loops the compiler vectorises.
//
// Every sample rate is oversampled 4x. Each channel's peak is the largest magnitude of the
// interpolated signal, and never less than its largest sample. The filter's history runs
// on from one call to the next, so the result does not depend on how the stream is split
// into blocks. Non-finite samples are measured as silence: they add nothing to the peak,
// and the meter reads normally again as soon as the filter has moved past them.
class TruePeakMeter
{
public:
    // All memory is taken here; add() never allocates.
    TruePeakMeter (int numChannels, int maxBlockSize);

    // numSamples should be at most maxBlockSize; a larger block is measured in pieces.
    void add (const float* const* channels, int numSamples);

    // Linear, the largest over all channels; 0 before anything has been measured.
    double peak() const;

    // Starts the peak again from 0; the filter's history runs on. Never allocates.
    void restartPeak() noexcept;
    // Starts again from silence: the peak and the filter's history. Never allocates.
    void reset() noexcept;

private:
    int numChannels = 0;
    int maxBlockSize = 0;
    int stride = 0;             // floats per channel in the work buffer
    std::vector<float> work;    // per channel: filter history, then the current block
    std::vector<float> lanes;   // per channel: running peaks, one per position in a chunk
    void (*kernel) (const float*, float*, int) = nullptr;

    void addPiece (const float* const* channels, int offset, int numSamples);
};
