#pragma once

#include "Failure.h"

#include <optional>

// A file written piece by piece under a hidden temporary name in its target's folder and
// renamed into place by commit(). Until then the target is untouched; destroyed without a
// commit, the temporary file goes too, so a failed render leaves nothing behind.
class StagedFile
{
public:
    explicit StagedFile (const juce::File& target);

    const juce::File& target() const { return destination; }
    // Where to write meanwhile.
    juce::File file() const { return temporary.getFile(); }

    std::optional<Failure> commit();

private:
    juce::File destination;
    juce::TemporaryFile temporary;
};
