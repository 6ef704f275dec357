#include "ListeningMeters.h"

#include <algorithm>
#include <cmath>

namespace
{
// Short-term loudness looks back 3 s: a match is taken only once it holds processed audio.
constexpr double kShortTermSeconds = 3.0;
constexpr int kPiecesPerIntegrated = 5; // of 100 ms

float reading (const std::optional<double>& value) { return value ? (float) *value : ListeningMeters::kNoReading; }
float decibels (double linear) { return linear > 0.0 ? (float) (20.0 * std::log10 (linear)) : ListeningMeters::kNoReading; }
} // namespace

void ListeningMeters::prepare (double sampleRate, int numChannels, int maxBlockSize)
{
    rate = sampleRate;
    channelCount = std::clamp (numChannels, 1, LoudnessMeter::kMaxChannels);
    input.prepare (sampleRate, channelCount);
    output.prepare (sampleRate, channelCount);
    truePeak = std::make_unique<TruePeakMeter> (channelCount, std::max (1, maxBlockSize));
    for (auto& channel : arrived)
        channel.assign ((size_t) std::max (1, maxBlockSize), 0.0f);
    restart();
}

void ListeningMeters::restart() noexcept
{
    if (truePeak != nullptr)
        truePeak->reset();
    matchDb = 0.0f;
    processedSamples = 0;
    resetRequested.store (true);
}

void ListeningMeters::measureInput (const float* const* channels, int numSamples) noexcept
{
    if (resetRequested.exchange (false))
    {
        input.reset();
        output.reset();
        if (truePeak != nullptr)
            truePeak->restartPeak();
        heldPeak = 0.0f;
        publishedPieces = -1;
        for (auto* value : { &inShortTerm, &outShortTerm, &inIntegrated, &outIntegrated, &outTruePeak, &outTruePeakMax })
            value->store (kNoReading);
    }
    if (numSamples <= (int) arrived[0].size())
    {
        for (int c = 0; c < channelCount; ++c)
            std::copy (channels[c], channels[c] + numSamples, arrived[c].begin());
        arrivedSamples = numSamples;
    }
    else
    {
        input.add (channels, numSamples);
        arrivedSamples = -1;
    }
}

void ListeningMeters::measureOutput (const float* const* channels, int numSamples, bool processed) noexcept
{
    if (arrivedSamples == numSamples)
    {
        const float* const in[] = { arrived[0].data(), arrived[1].data() };
        LoudnessMeter::addBoth (input, in, output, channels, numSamples);
    }
    else
    {
        output.add (channels, numSamples);
    }
    arrivedSamples = -1;
    if (truePeak != nullptr)
        truePeak->add (channels, numSamples);

    processedSamples = processed ? processedSamples + numSamples : 0;
    if (output.piecesMeasured() != publishedPieces)
        publish();
}

void ListeningMeters::publish() noexcept
{
    publishedPieces = output.piecesMeasured();
    const auto in = input.shortTermLufs(), out = output.shortTermLufs();
    inShortTerm.store (reading (in));
    outShortTerm.store (reading (out));
    // Integrated readings move slowly: twice a second is plenty, and spares the gating.
    if (publishedPieces % kPiecesPerIntegrated == 0)
    {
        inIntegrated.store (reading (input.integratedLufs()));
        outIntegrated.store (reading (output.integratedLufs()));
    }

    // The true peak of each 100 ms piece, and the largest.
    const auto peak = truePeak != nullptr ? truePeak->peak() : 0.0;
    if (truePeak != nullptr)
        truePeak->restartPeak();
    heldPeak = std::max (heldPeak, (float) peak);
    outTruePeak.store (decibels (peak));
    outTruePeakMax.store (decibels (heldPeak));

    const bool settled = (double) processedSamples >= kShortTermSeconds * rate;
    if (settled && in && out && *in > LoudnessMeter::kAbsoluteGateLufs && *out > LoudnessMeter::kAbsoluteGateLufs)
        matchDb = std::clamp ((float) (*out - *in), -kMatchRangeDb, kMatchRangeDb);
}
