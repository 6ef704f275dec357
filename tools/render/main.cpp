#include "CommandLine.h"
#include "Commands.h"
#include "Interruption.h"
#include "NativePath.h"
#include "StandardStreams.h"
#include "WindowSnapshot.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    // Before JUCE opens its own descriptors.
    standardstreams::openClosedOnes();
    // The processor's parameters and timer expect JUCE's message machinery to exist.
    juce::ScopedJuceInitialiser_GUI juce;

    // Any bytes the system takes as a name: JUCE's own conversion trusts its input and
    // overruns on bytes that are not UTF-8.
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (nativepath::fromBytes (argv[i]));

    const auto parsed = CommandLine::parse (arguments);
    if (parsed.failure)
    {
        std::cerr << nativepath::shown ("braidwell: " + parsed.failure->message) << " (see braidwell --help)" << std::endl;
        return (int) parsed.failure->code;
    }
    Interruption::install();
    return Commands::run (parsed.options, std::cout, std::cerr, WindowSnapshot::paint);
}
