#pragma once

#include <juce_dsp/juce_dsp.h>

#include <complex>
#include <vector>

// The magnitudes of a real signal's spectrum, bins 0 to size / 2, from a complex FFT of
// half the size: the real input is packed two samples to a complex one and the two halves
// are separated afterwards. Half the work of a complex FFT of the whole size. Allocates
// only when constructed.
class MagnitudeSpectrum
{
public:
    // size = 2^order, order 2 or more.
    explicit MagnitudeSpectrum (int order);

    int size() const noexcept { return 2 * half; }

    // input: size() samples; magnitudes: size() / 2 + 1 bins.
    void perform (const float* input, float* magnitudes) noexcept;

private:
    int half;
    juce::dsp::FFT fft;
    std::vector<std::complex<float>> packed, transformed, twiddles;
};
