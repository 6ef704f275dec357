#pragma once

#include "ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// The levels and gain reductions of a whole render squeezed into a fixed number of
// columns, the loudest block of each column kept, so a picture of any length costs the
// same memory.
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

    LevelTimeline (juce::int64 lengthInSamples, int numColumns);

    // One processed block, starting at sample start.
    void add (juce::int64 start, float inputDb, float outputDb, const std::array<float, params::kNumBands>& gainReductionDb);

    const std::vector<Column>& columns() const { return data; }

private:
    juce::int64 length;
    std::vector<Column> data;
};
