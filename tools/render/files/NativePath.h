#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

// A file name is any bytes but '/' and NUL; the renderer's text is Unicode. A name that is
// not UTF-8 travels in a juce::String with each byte that is not part of UTF-8 text as a
// code point of its own, U+10FF80 to U+10FFFF (the end of the last private-use plane, which
// no name needs); those code points in a real name travel byte by byte the same way, so
// every byte string comes back as itself. Whatever touches the system goes through of().
namespace nativepath
{
juce::String fromBytes (std::string_view bytes);
std::string toBytes (const juce::String& text);

// The path's bytes, for the system.
inline std::string of (const juce::File& file) { return toBytes (file.getFullPathName()); }
// A path the system gave.
juce::File file (std::string_view bytes);

// Text for people: each byte that is not UTF-8 as \xHH.
std::string shown (const juce::String& text);

// The working folder, whatever bytes its path holds (JUCE's own takes it for UTF-8).
juce::File currentFolder();

// The same file under a name of UTF-8 text (/proc/self/fd/N), for code that opens a
// juce::File by its text; a name that is UTF-8 already is given back as it is.
juce::File reachable (const juce::File& file);
} // namespace nativepath
