#pragma once

#include "StagedFile.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Every output of one render, each staged under a temporary name until the whole render
// and all of them are complete; then they go into place together, and a stop signal waits
// until they have. Any failure before that leaves every earlier file as it was.
class StagedOutputs
{
public:
    // Opens a staged file for target ("-" writes to the standard output).
    std::optional<Failure> add (const juce::String& shownPath, const juce::File& target, StagedFile*& staged);

    // Stages a whole file's bytes at once.
    std::optional<Failure> write (const juce::File& target, const void* data, size_t size);
    std::optional<Failure> write (const juce::File& target, const juce::MemoryBlock& bytes)
    {
        return write (target, bytes.getData(), bytes.getSize());
    }
    std::optional<Failure> write (const juce::File& target, const juce::String& text);

    // placed runs once every file is in place for good, while a stop still waits.
    std::optional<Failure> commit (const std::function<void()>& placed = {});

private:
    std::vector<std::unique_ptr<StagedFile>> files;
};
