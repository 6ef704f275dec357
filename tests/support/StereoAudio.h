#pragma once

#include <string>
#include <vector>

// Stereo audio for the tests that load the built plug-ins in hosts of our own (lilv,
// CLAP): no JUCE, so those tests see only what any host would.
namespace stereo
{
struct Audio
{
    std::vector<float> left, right;
    size_t size() const { return left.size(); }
};

// A loud tone over noise, different in each channel.
Audio testSignal (double seconds, double sampleRate);

// A sine of the given peak in both channels.
Audio sine (double seconds, double sampleRate, double frequency, float amplitude);

float largestDifference (const Audio& a, const Audio& b); // infinite when the lengths differ
float peak (const Audio& audio);
bool finite (const Audio& audio);
// The largest change from one sample to the next in either channel.
float largestStep (const Audio& audio);

// The audio through the renderer (the plug-in's own code, no host) with its arguments,
// such as "--set thr1=-24"; empty after a recorded test failure.
Audio throughRenderer (const std::string& renderer, const Audio& in, double sampleRate, const std::string& arguments);
} // namespace stereo
