#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Audio handed to the renderer and read back from it, as 32-bit float WAV files.
namespace wavfiles
{
// Writes the buffer to file (replacing it) and returns the file.
juce::File write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);

// The file's samples, every channel; an empty buffer when it cannot be read.
juce::AudioBuffer<float> read (const juce::File& file);

// Runs the renderer's command line (the program first), expects it to succeed and returns
// what it wrote to out.
juce::AudioBuffer<float> render (const juce::StringArray& commandLine, const juce::File& out);
} // namespace wavfiles
