#include "LevelTimeline.h"

namespace
{
// A stream's columns start out a sample each; doubling as the audio runs on keeps at
// least half of them in use, whatever its length.
constexpr juce::int64 kFirstSamplesPerColumn = 1;
} // namespace

LevelTimeline::LevelTimeline (std::optional<juce::int64> lengthInSamples, int numColumns)
    : span (lengthInSamples ? std::max<juce::int64> (*lengthInSamples, 1) : kFirstSamplesPerColumn * numColumns),
      growing (! lengthInSamples),
      data ((size_t) numColumns)
{
}

void LevelTimeline::merge (Column& into, const Column& from)
{
    into.filled = into.filled || from.filled;
    into.inputDb = std::max (into.inputDb, from.inputDb);
    into.outputDb = std::max (into.outputDb, from.outputDb);
    for (size_t band = 0; band < into.gainReductionDb.size(); ++band)
        into.gainReductionDb[band] = std::max (into.gainReductionDb[band], from.gainReductionDb[band]);
}

void LevelTimeline::add (juce::int64 start, juce::int64 length, float inputDb, float outputDb, const std::array<float, params::kNumBands>& gainReductionDb)
{
    while (growing && start >= span)
    {
        const auto half = data.size() / 2;
        for (size_t i = 0; i < half; ++i)
        {
            Column pair = data[2 * i];
            merge (pair, data[2 * i + 1]);
            data[i] = pair;
        }
        std::fill (data.begin() + (std::ptrdiff_t) half, data.end(), Column {});
        span *= 2;
    }
    // Every column the block covers: a file shorter than the columns (a few samples) fills
    // the width rather than one column of it.
    const auto count = (juce::int64) data.size();
    const auto first = juce::jlimit<juce::int64> (0, count - 1, start * count / span);
    const auto last = juce::jlimit<juce::int64> (first, count - 1, ((start + std::max<juce::int64> (length, 1)) * count + span - 1) / span - 1);
    Column block;
    block.filled = true;
    block.inputDb = inputDb;
    block.outputDb = outputDb;
    block.gainReductionDb = gainReductionDb;
    for (auto index = first; index <= last; ++index)
        merge (data[(size_t) index], block);
}

void LevelTimeline::finish (juce::int64 lengthInSamples)
{
    if (! growing || lengthInSamples <= 0)
        return;
    const auto count = (juce::int64) data.size();
    const auto used = juce::jlimit<juce::int64> (1, count, (lengthInSamples * count + span - 1) / span);
    const auto covered = data;
    for (juce::int64 i = 0; i < count; ++i)
        data[(size_t) i] = covered[(size_t) (i * used / count)];
    growing = false;
}
