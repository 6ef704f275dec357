#pragma once

#include "AudioData.h"
#include "MeterLog.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <string>
#include <vector>

namespace directrender
{
struct Setting
{
    const char* id;
    float value;
};

// Every band compressing and audible, the link off so no threshold moves on its own.
inline constexpr Setting kSettings[] = { { "thr1", -30.0f }, { "thr2", -32.0f }, { "thr3", -34.0f }, { "thr4", -36.0f },
                                         { "thr5", -38.0f }, { "lvl1", 0.0f },   { "lvl2", 2.0f },   { "lvl3", -3.0f },
                                         { "lvl4", 0.0f },   { "lvl5", 1.0f },   { "link", 0.0f },   { "ratio", 6.0f },
                                         { "dry", -10.0f },  { "att5", 0.5f },   { "xo2", 700.0f } };

// "render IN OUT --block N" and kSettings as --set arguments.
juce::StringArray renderArguments (const juce::File& in, const juce::File& out, int blockSize);

// Runs a command in this process as the executable would, without a window painter.
int runCommand (const juce::StringArray& arguments, std::string& errors, std::string* output = nullptr);

// The reference: the processor driven directly, as a host would, block by block.
struct Result
{
    juce::AudioBuffer<float> audio;
    std::vector<MeterLog::Row> meters;
    float largestReductionDb = 0.0f;
};

// beforeBlock, if given, runs before each block with the block's first sample and length
// and may change parameters, as a host's automation does.
using BeforeBlock = std::function<void (juce::AudioProcessorValueTreeState&, juce::int64 start, int count)>;
Result render (const AudioData& input, int blockSize, const BeforeBlock& beforeBlock = {});
} // namespace directrender
