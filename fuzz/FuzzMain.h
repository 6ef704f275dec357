#pragma once

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

// What both libFuzzer entry points share: JUCE brought up once for the whole run (the
// processor's timers need a message manager), and a failed check turned into a crash,
// which is how libFuzzer learns that an input is a finding.
namespace fuzzmain
{
inline void initialiseJuce()
{
    // Never shut down: JUCE's own statics are built after this one and so are destroyed
    // before it, and its shutdown would free them a second time as the process exits.
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);
}

inline void reportAndAbortIf (const juce::String& failure)
{
    if (failure.isEmpty())
        return;
    std::fprintf (stderr, "%s\n", failure.toRawUTF8());
    std::abort();
}
} // namespace fuzzmain
