#pragma once

#include <juce_core/juce_core.h>

#include <sndfile.h>

// libsndfile's text for the last error on a file (or in opening one, for null), without
// its "Error : " or "System error : " prefix and closing full stop, to end our messages.
inline juce::String soundFileError (SNDFILE* file)
{
    return juce::String (sf_strerror (file)).fromLastOccurrenceOf (" : ", false, false).trimCharactersAtEnd (".").trim();
}
