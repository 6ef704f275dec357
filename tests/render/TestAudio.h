#pragma once

#include "AudioData.h"

#include <juce_core/juce_core.h>

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};

namespace testaudio
{
// Tones in every band, a burst of noise and a loud passage, so each band's compressor
// acts and recovers. Deterministic.
AudioData makeSignal (int numChannels, double sampleRate, double seconds);

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bits = 32);

// The file's audio as 32-bit float; fails the test if it is not a WAV file.
AudioData readWav (const juce::File& file);

// The same for any format the renderer reads (WAV, AIFF, FLAC), with its bit depth.
AudioData readAudio (const juce::File& file, int* bitsPerSample = nullptr);

juce::MemoryBlock bytesOf (const juce::File& file);
} // namespace testaudio
