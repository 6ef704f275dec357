#pragma once

#include "ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <vector>

// The levels and gain reductions of a whole render squeezed into a fixed number of
// columns, the loudest block of each column kept, so a picture of any length costs the
// same memory. For a stream of unknown length the columns first cover a short span, which
// doubles (neighbouring columns merged) whenever the audio runs past it.
class LevelTimeline
{
public:
    static constexpr float kFloorDb = -120.0f;

    struct Column
    {
        bool filled = false;
        float inputDb = kFloorDb;  // sample peak
        float outputDb = kFloorDb; // sample peak
        std::array<float, params::kNumBands> gainReductionDb {}; // positive dB
    };

    // lengthInSamples: nothing for a stream of unknown length.
    LevelTimeline (std::optional<juce::int64> lengthInSamples, int numColumns);

    // One processed block of length samples, starting at sample start.
    void add (juce::int64 start, juce::int64 length, float inputDb, float outputDb, const std::array<float, params::kNumBands>& gainReductionDb);

    // Once the length is known: a stream's columns are spread over the whole width.
    void finish (juce::int64 lengthInSamples);

    const std::vector<Column>& columns() const { return data; }

private:
    static void merge (Column& into, const Column& from);

    juce::int64 span; // samples the columns cover
    bool growing;
    std::vector<Column> data;
};
