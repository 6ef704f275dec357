#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

class MultibandProcessor;

// The processor's published meters after each block, kept in memory or, given a stream,
// written to it as CSV right away so a long render holds none of it.
class MeterLog
{
public:
    MeterLog() = default;
    // Writes the header at once.
    explicit MeterLog (juce::OutputStream& csv);

    static constexpr const char* kHeader = "block,out0,out1,gr1,gr2,gr3,gr4,gr5,lvl1,lvl2,lvl3,lvl4,lvl5,xo1,xo2,xo3,xo4";
    static constexpr int kColumns = 16;
    using Row = std::array<float, kColumns>;

    // Reads the values published by the block just processed. Same thread as processBlock.
    void capture (const MultibandProcessor& processor);

    const std::vector<Row>& rows() const { return captured; }

    // Header, then one line per block; values keep full float precision.
    juce::String toCsv() const;

private:
    static std::string line (size_t block, const Row& row);

    juce::OutputStream* stream = nullptr;
    size_t streamed = 0;
    std::vector<Row> captured;
};
