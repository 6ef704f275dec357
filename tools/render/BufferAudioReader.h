#pragma once

#include "AudioData.h"

#include <juce_audio_formats/juce_audio_formats.h>

// Serves audio already in memory through the same reader interface as a file, so the
// built-in demo takes the renderer's one streaming path.
class BufferAudioReader : public juce::AudioFormatReader
{
public:
    explicit BufferAudioReader (AudioData audio);

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                      int numSamples) override;

private:
    AudioData audio;
};
