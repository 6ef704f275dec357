#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class MultibandProcessor;

// Plays audio through the processor the way a host does: bus layout for the file's
// channels, prepareToPlay at its rate, then blocks of at most blockSize samples.
class Renderer
{
public:
    Renderer (MultibandProcessor& processor, int blockSize);

    // Parameters already set stay in force from the first sample.
    void prepare (int numChannels, double sampleRate);
    // Processes one block in place.
    void process (juce::AudioBuffer<float>& block);
    void release();

private:
    MultibandProcessor& processor;
    int blockSize;
    juce::MidiBuffer noMidi;
};
