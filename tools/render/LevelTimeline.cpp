/*
 * Files each block under the column where its start falls and keeps the maxima there. Blocks
 * longer than a column leave some columns unfilled.
 */
#include "LevelTimeline.h"

// A length of at least 1 keeps the division in add() defined for empty audio.
LevelTimeline::LevelTimeline (juce::int64 lengthInSamples, int numColumns)
    : length (std::max<juce::int64> (lengthInSamples, 1)), data ((size_t) numColumns)
{
}

void LevelTimeline::add (juce::int64 start, float inputDb, float outputDb, const std::array<float, params::kNumBands>& gainReductionDb)
{
    // With 1000 samples in 10 columns, a start of 250 gives column 2. The limit keeps a start at
    // or past the end in the last column.
    const auto index = (size_t) juce::jlimit<juce::int64> (0, (juce::int64) data.size() - 1, start * (juce::int64) data.size() / length);
    auto& column = data[index];
    column.filled = true;
    column.inputDb = std::max (column.inputDb, inputDb);
    column.outputDb = std::max (column.outputDb, outputDb);
    for (size_t band = 0; band < gainReductionDb.size(); ++band)
        column.gainReductionDb[band] = std::max (column.gainReductionDb[band], gainReductionDb[band]);
}
