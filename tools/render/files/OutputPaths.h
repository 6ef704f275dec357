#pragma once

#include "Failure.h"

#include <optional>
#include <vector>

// Refuses any output that would land on an input or on another output, however the
// paths are spelled: relative, through symbolic links or as a hard link.
class OutputPaths
{
public:
    struct Input
    {
        juce::File file;
        juce::String role; // "the input file", "the --state file", ...
    };

    static bool sameFile (const juce::File& a, const juce::File& b);

    // Where a chain of symbolic links ends, as the writer follows it; the path itself when
    // it is no link. A dangling link ends at the file it would create.
    static juce::File followLinks (const juce::File& file);

    // Inputs that are not files (the standard input, the demo) are left out by the
    // caller. A device may take more than one output (/dev/null). Failures are usage
    // errors.
    static std::optional<Failure> check (const std::vector<Input>& inputs, const juce::Array<juce::File>& outputs);

    // Catches a missing folder before any work is done, rather than after the first of
    // several outputs is already written. Failures are I/O errors.
    // Whether the file is the standard output under another name (/dev/stdout, /dev/fd/1).
    static bool isStandardOutput (const juce::File& file);

    // Whether the standard output, when it is a regular file, is one of the inputs (a
    // usage failure naming it).
    static std::optional<Failure> checkStandardOutput (const std::vector<Input>& inputs);

    static std::optional<Failure> checkFolders (const juce::Array<juce::File>& outputs);
};
