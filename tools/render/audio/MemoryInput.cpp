#include "MemoryInput.h"

MemoryInput::MemoryInput (AudioData a, const juce::String& name) : audio (std::move (a))
{
    channels = audio.samples.getNumChannels();
    rate = audio.sampleRate;
    frames = audio.samples.getNumSamples();
    shownName = name;
}

std::optional<Failure> MemoryInput::read (juce::AudioBuffer<float>& block, int& framesRead)
{
    framesRead = std::min (block.getNumSamples(), audio.samples.getNumSamples() - position);
    for (int channel = 0; channel < channels; ++channel)
        block.copyFrom (channel, 0, audio.samples, channel, position, framesRead);
    position += framesRead;
    return std::nullopt;
}
