#pragma once

#include "Failure.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <optional>

// Opens a WAV, AIFF or FLAC file of one or two channels for reading block by block, after
// checking that it is whole.
class AudioFileReader
{
public:
    static std::optional<Failure> open (const juce::File& file, std::unique_ptr<juce::AudioFormatReader>& reader);
};
