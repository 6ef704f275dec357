#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// JUCE's WAV and AIFF readers fill a cut-off file with silence and report success, so a
// copy that stopped half way would render without complaint. This walks the container's
// chunks and says whether the sample data reaches past the end of the file.
class ContainerIntegrity
{
public:
    // A reason the file is damaged, or nothing for sound files and for formats it
    // does not know. Moves the stream's position.
    static std::optional<juce::String> check (juce::InputStream& stream);
};
