#include "Renderer.h"

#include "MultibandProcessor.h"

Renderer::Renderer (MultibandProcessor& p, int size) : processor (p), blockSize (size) {}

void Renderer::prepare (int numChannels, double sampleRate)
{
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor.setBusesLayout (layout);
    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

void Renderer::process (juce::AudioBuffer<float>& block) { processor.processBlock (block, noMidi); }

void Renderer::release() { processor.releaseResources(); }
