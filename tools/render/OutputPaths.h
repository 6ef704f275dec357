#pragma once

#include "Failure.h"

#include <optional>

// Refuses any output that would land on the input or on another output, however the
// paths are spelled: relative, through symbolic links or as a hard link.
class OutputPaths
{
public:
    static bool sameFile (const juce::File& a, const juce::File& b);

    // input may be a default File when there is none. Failures are usage errors.
    static std::optional<Failure> check (const juce::File& input, const juce::Array<juce::File>& outputs);

    // Catches a missing folder before any work is done, rather than after the first of
    // several outputs is already written. Failures are I/O errors.
    static std::optional<Failure> checkFolders (const juce::Array<juce::File>& outputs);
};
