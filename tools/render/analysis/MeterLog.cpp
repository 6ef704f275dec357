#include "MeterLog.h"

#include "MultibandProcessor.h"

#include <cstdio>

MeterLog::MeterLog (juce::OutputStream& csv) : stream (&csv) { csv << kHeader << "\n"; }

void MeterLog::capture (const MultibandProcessor& processor)
{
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
    if (stream != nullptr)
    {
        const auto text = line (streamed++, row);
        stream->write (text.data(), text.size());
    }
    else
        captured.push_back (row);
}

juce::String MeterLog::toCsv() const
{
    std::string csv (kHeader);
    csv += '\n';
    for (size_t block = 0; block < captured.size(); ++block)
        csv += line (block, captured[block]);
    return juce::String (csv);
}

std::string MeterLog::line (size_t block, const Row& row)
{
    std::string text = std::to_string (block);
    char number[32];
    for (const auto value : row)
    {
        // Nine significant digits read back as the same float.
        std::snprintf (number, sizeof (number), ",%.9g", (double) value);
        text += number;
    }
    text += '\n';
    return text;
}
