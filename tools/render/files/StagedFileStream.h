#pragma once

#include "StagedFile.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// A StagedFile as a JUCE output stream, for text written piece by piece (the meters'
// CSV). Collects 64 KB before each write; the first failure is kept for failure().
class StagedFileStream : public juce::OutputStream
{
public:
    explicit StagedFileStream (StagedFile& file);
    ~StagedFileStream() override;

    bool write (const void* data, size_t size) override;
    void flush() override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64) override { return false; }

    // What went wrong, after a flush().
    const std::optional<Failure>& failure() const { return problem; }

private:
    StagedFile& staged;
    std::vector<char> pending;
    juce::int64 position = 0;
    std::optional<Failure> problem;
};
