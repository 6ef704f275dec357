#include "CommandLine.h"
#include "Commands.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    // The processor's parameters and timer expect JUCE's message machinery to exist.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    const auto parsed = CommandLine::parse (arguments);
    if (parsed.failure)
    {
        std::cerr << "braidwell: " << parsed.failure->message << " (see braidwell --help)" << std::endl;
        return (int) parsed.failure->code;
    }
    return Commands::run (parsed.options, std::cout, std::cerr);
}
