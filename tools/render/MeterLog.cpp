#include "MeterLog.h"

#include "MultibandProcessor.h"

#include <cstdio>

void MeterLog::capture (const MultibandProcessor& processor)
{
    Row row {};
    size_t column = 0;
    for (const auto& level : processor.outLevelDb)
        row[column++] = level.load();
    for (const auto& reduction : processor.bandGainReductionDb)
        row[column++] = reduction.load();
    for (const auto& level : processor.bandLevelDb)
        row[column++] = level.load();
    for (int j = 0; j < ids::kNumCrossovers; ++j)
        row[column++] = processor.crossoverFrequency (j);
    captured.push_back (row);
}

juce::String MeterLog::toCsv() const
{
    std::string csv (kHeader);
    csv += '\n';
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
