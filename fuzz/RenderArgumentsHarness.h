#pragma once

#include "MultibandProcessor.h"
#include "ParameterSetter.h"

// Feeds arbitrary text to the renderer's command-line and "--set" parsers, one argument
// per line, and checks what must hold: a rejected command line says why, an accepted one
// has its block size and bit depth within limits (file names are checked later), and
// every accepted assignment lands inside the parameter's range at the value it promised.
// Message thread; one instance serves many inputs.
class RenderArgumentsHarness
{
public:
    RenderArgumentsHarness();

    // Empty when every check held; otherwise what failed.
    juce::String check (const void* data, size_t size);

private:
    juce::String commandLineFailure (const juce::StringArray& arguments) const;
    juce::String assignmentFailure (const juce::String& assignment);

    MultibandProcessor processor;
    ParameterSetter setter { processor.apvts };
    juce::MemoryBlock defaults;
};
