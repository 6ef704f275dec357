#pragma once

#include "Failure.h"
#include "RenderOptions.h"

#include <optional>

// Turns the arguments after the program name into options. Pure: touches no file.
class CommandLine
{
public:
    struct Parsed
    {
        RenderOptions options;
        std::optional<Failure> failure;
    };

    static Parsed parse (const juce::StringArray& arguments);
    static juce::String usage();
};
