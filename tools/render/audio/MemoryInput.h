#pragma once

#include "AudioData.h"
#include "AudioInput.h"

// Audio already in memory, served as a file is, so the built-in demo takes the renderer's
// one streaming path.
class MemoryInput : public AudioInput
{
public:
    MemoryInput (AudioData audio, const juce::String& name);

    std::optional<Failure> read (juce::AudioBuffer<float>& block, int& framesRead) override;

private:
    AudioData audio;
    int position = 0;
};
