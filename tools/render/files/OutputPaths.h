#pragma once

#include "Failure.h"

#include <optional>
#include <vector>

// Refuses any output that would land on an input or on another output, however the
// paths are spelled: relative, through symbolic links or a bind mount, as a hard link, as
// the standard output or input under any name (-, /dev/stdout, /dev/fd/N), or as two
// names that a folder which does not tell upper from lower case takes for one.
class OutputPaths
{
public:
    struct Input
    {
        juce::File file;    // empty for the standard input
        juce::String role;  // "the input file", "the --state file", ...
    };

    struct Output
    {
        juce::File file;    // empty for the standard output
        juce::String shown; // the name in messages
    };

    // Where a chain of symbolic links ends, as the writer follows it; the path itself when
    // it is no link. A dangling link ends at the file it would create.
    static juce::File followLinks (const juce::File& file);

    // Devices (/dev/null) may take more than one output. The standard error takes the
    // renderer's messages and so no output. Failures are usage errors.
    static std::optional<Failure> check (const std::vector<Input>& inputs, const std::vector<Output>& outputs);

    // Whether the two files (or files to be) are one, as check() compares outputs; noted
    // says when that is so only because the folder does not tell upper from lower case.
    static bool sameFile (const juce::File& a, const juce::File& b, juce::String* noted = nullptr);

    // Whether the file is the standard output under another name (/dev/stdout, /dev/fd/1).
    static bool isStandardOutput (const juce::File& file);

    // Catches a missing folder, or a name that cannot be followed (a loop of symbolic
    // links), before any work is done, rather than after the first of several outputs is
    // already written. Failures are I/O errors.
    static std::optional<Failure> checkFolders (const std::vector<Output>& outputs);
};
