#include "CommandLine.h"
#include "Commands.h"
#include "Interruption.h"
#include "StandardStreams.h"
#include "WindowSnapshot.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <limits>

int main (int argc, char** argv)
{
    // Before JUCE opens its own descriptors.
    standardstreams::openClosedOnes();
    // The processor's parameters and timer expect JUCE's message machinery to exist.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
    {
        // JUCE's conversion trusts its input and overruns on bytes that are not UTF-8.
        if (! juce::CharPointer_UTF8::isValidString (argv[i], std::numeric_limits<int>::max()))
        {
            std::cerr << "braidwell: argument " << i << " is not UTF-8 text (see braidwell --help)" << std::endl;
            return 2;
        }
        arguments.add (juce::String::fromUTF8 (argv[i]));
    }

    const auto parsed = CommandLine::parse (arguments);
    if (parsed.failure)
    {
        std::cerr << "braidwell: " << parsed.failure->message << " (see braidwell --help)" << std::endl;
        return (int) parsed.failure->code;
    }
    Interruption::install();
    return Commands::run (parsed.options, std::cout, std::cerr, WindowSnapshot::paint);
}
