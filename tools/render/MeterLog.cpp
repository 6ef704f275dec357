/*
 * Collects one row of meter readings per call to capture(), then turns the rows into CSV text with
 * the block's index, counted from 0, in front.
 */
#include "MeterLog.h"

#include "MultibandProcessor.h"

#include <cstdio>

void MeterLog::capture (const MultibandProcessor& processor)
{
    // One running column index spans all the loops, so their order is the CSV's column order and
    // must match kHeader. Row needs 2 + 2 * kNumBands + kNumCrossovers places.
    Row row {};
    size_t column = 0;
    const auto& published = processor.published();
    for (int c = 0; c < 2; ++c)
        row[column++] = published.outLevelDb (c);
    for (int b = 0; b < params::kNumBands; ++b)
        row[column++] = published.bandGainReductionDb (b);
    for (int b = 0; b < params::kNumBands; ++b)
        row[column++] = published.bandLevelDb (b);
    for (int j = 0; j < params::kNumCrossovers; ++j)
        row[column++] = published.crossoverHz (j);
    captured.push_back (row);
}

juce::String MeterLog::toCsv() const
{
    std::string csv (kHeader);
    csv += '\n';
    // Long enough for the widest ordinary value: ",-1.23456789e-38" takes 16 characters and a
    // null.
    char number[32];
    for (size_t block = 0; block < captured.size(); ++block)
    {
        csv += std::to_string (block);
        for (const auto value : captured[block])
        {
            // Nine significant digits read back as the same float.
            std::snprintf (number, sizeof (number), ",%.9g", (double) value);
            csv += number;
        }
        csv += '\n';
    }
    return juce::String (csv);
}
