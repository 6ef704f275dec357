#pragma once

#include <juce_core/juce_core.h>

// Why a command stopped. The message is one line and names the file or argument at fault.
enum class ExitCode
{
    ok = 0,
    io = 1,
    usage = 2
};

struct Failure
{
    ExitCode code = ExitCode::io;
    juce::String message;

    static Failure usage (const juce::String& text) { return { ExitCode::usage, text }; }
    static Failure io (const juce::File& file, const juce::String& reason)
    {
        return { ExitCode::io, file.getFullPathName() + ": " + reason };
    }
};
