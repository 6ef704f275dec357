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

void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes);

// Where a four-byte chunk tag first stands in a file's bytes, or -1.
int findTag (const juce::MemoryBlock& bytes, const char* tag);

// Every file and folder below folder, hidden ones (a temporary file's name starts with a
// dot) included, by relative path, sorted; links are listed, not followed.
juce::StringArray listing (const juce::File& folder);

// WAV bytes with every header field ours to choose, chunks in the order given: a quiet
// sine in the valid bits, for headers no writer would make.
struct WavShape
{
    juce::uint16 tag = 1; // PCM
    juce::uint16 channels = 2;
    juce::uint32 rate = 44100;
    juce::uint16 bits = 16;      // the header's bits per sample
    juce::uint16 container = 16; // bits each sample occupies
    int frames = 4410;
    bool dataFirst = false;
    juce::int64 riffSize = -1; // -1: the true size
    juce::int64 dataSize = -1; // -1: the true size
};
juce::MemoryBlock wavBytes (const WavShape& shape);

} // namespace testaudio
