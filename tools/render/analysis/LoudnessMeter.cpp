#include "LoudnessMeter.h"

#include "TruePeakMeter.h"

#include <ebur128.h>

#include <cmath>
#include <vector>

struct LoudnessMeter::Measurement
{
    Measurement (int numChannels, int maxBlockSize) : truePeak (numChannels, maxBlockSize) {}

    ebur128_state* state = nullptr;
    std::vector<float> interleaved;
    TruePeakMeter truePeak;
};

namespace
{
std::optional<double> finiteOrNothing (double value)
{
    return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
}

std::optional<double> decibels (double linear)
{
    return linear > 0.0 ? finiteOrNothing (20.0 * std::log10 (linear)) : std::nullopt;
}
} // namespace

LoudnessMeter::LoudnessMeter (int numChannels, double sampleRate, int maxBlockSize)
    : measurement (std::make_unique<Measurement> (numChannels, maxBlockSize))
{
    // True peak is ours: libebur128's oversampler cost more than the rest of a render.
    if (sampleRate >= Loudness::kLowestSampleRate)
        measurement->state = ebur128_init ((unsigned int) numChannels, (unsigned long) std::lround (sampleRate),
                                       EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_SAMPLE_PEAK | EBUR128_MODE_HISTOGRAM);
    measurement->interleaved.resize ((size_t) (numChannels * maxBlockSize));
}

LoudnessMeter::~LoudnessMeter()
{
    if (measurement->state != nullptr)
        ebur128_destroy (&measurement->state);
}

void LoudnessMeter::add (const juce::AudioBuffer<float>& block)
{
    auto* state = measurement->state;
    auto& interleaved = measurement->interleaved;
    if (state == nullptr)
        return;
    const auto channels = (size_t) block.getNumChannels();
    const auto frames = (size_t) block.getNumSamples();
    for (size_t channel = 0; channel < channels; ++channel)
    {
        const auto* source = block.getReadPointer ((int) channel);
        for (size_t i = 0; i < frames; ++i)
            interleaved[i * channels + channel] = source[i];
    }
    ebur128_add_frames_float (state, interleaved.data(), frames);
    measurement->truePeak.add (block.getArrayOfReadPointers(), (int) frames);
}

Loudness LoudnessMeter::result() const
{
    Loudness loudness;
    auto* state = measurement->state;
    if (state == nullptr)
        return loudness;

    double value = 0.0;
    if (ebur128_loudness_global (state, &value) == EBUR128_SUCCESS)
        loudness.integratedLufs = finiteOrNothing (value);
    // A range needs gated loudness to range over.
    if (loudness.integratedLufs && ebur128_loudness_range (state, &value) == EBUR128_SUCCESS)
        loudness.rangeLu = finiteOrNothing (value);

    double samplePeak = 0.0;
    for (unsigned int channel = 0; channel < state->channels; ++channel)
        if (ebur128_sample_peak (state, channel, &value) == EBUR128_SUCCESS)
            samplePeak = std::max (samplePeak, value);
    loudness.truePeakDbtp = decibels (measurement->truePeak.peak());
    loudness.samplePeakDbfs = decibels (samplePeak);
    return loudness;
}
