#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads the built plug-in bundles through JUCE's hosting classes, as a DAW would.
namespace bundles
{
enum class Format { vst3, lv2 };

const char* name (Format format);

// A fresh instance prepared for stereo at the given rate and block size, or null with a
// failure recorded in the running test.
std::unique_ptr<juce::AudioPluginInstance> load (Format format, double sampleRate = 48000.0, int blockSize = 512);

// What a host's scan finds for the bundle.
juce::OwnedArray<juce::PluginDescription> describe (Format format);
} // namespace bundles
