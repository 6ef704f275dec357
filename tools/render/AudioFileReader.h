#pragma once

#include "AudioData.h"
#include "Failure.h"

#include <optional>

// Reads a whole WAV, AIFF or FLAC file of one or two channels into memory.
class AudioFileReader
{
public:
    static std::optional<Failure> read (const juce::File& file, AudioData& audio);
};
