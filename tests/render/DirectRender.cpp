#include "DirectRender.h"

#include "CommandLine.h"
#include "Commands.h"

#include "MultibandProcessor.h"

#include <gtest/gtest.h>

#include <sstream>

namespace directrender
{
juce::StringArray renderArguments (const juce::File& in, const juce::File& out, int blockSize)
{
    juce::StringArray arguments { "render", in.getFullPathName(), out.getFullPathName(), "--block", juce::String (blockSize) };
    for (const auto& setting : kSettings)
        arguments.addArray ({ "--set", juce::String (setting.id) + "=" + juce::String (setting.value) });
    return arguments;
}

int runCommand (const juce::StringArray& arguments, std::string& errors, std::string* output)
{
    const auto parsed = CommandLine::parse (arguments);
    EXPECT_FALSE (parsed.failure.has_value()) << (parsed.failure ? parsed.failure->message : juce::String());
    std::ostringstream out, err;
    const int status = Commands::run (parsed.options, out, err);
    errors = err.str();
    if (output != nullptr)
        *output = out.str();
    return status;
}

Result render (const AudioData& input, int blockSize, const BeforeBlock& beforeBlock)
{
    MultibandProcessor processor;
    for (const auto& setting : kSettings)
    {
        auto* parameter = processor.apvts.getParameter (setting.id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (setting.value));
    }
    const auto set = input.samples.getNumChannels() == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    EXPECT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (input.sampleRate, blockSize);

    Result result;
    result.audio.makeCopyOf (input.samples);
    MeterLog log;
    juce::MidiBuffer midi;
    for (int start = 0; start < result.audio.getNumSamples(); start += blockSize)
    {
        const int count = std::min (blockSize, result.audio.getNumSamples() - start);
        if (beforeBlock)
            beforeBlock (processor.apvts, start, count);
        juce::AudioBuffer<float> block (result.audio.getArrayOfWritePointers(), result.audio.getNumChannels(), start, count);
        processor.processBlock (block, midi);
        log.capture (processor);
        result.largestReductionDb = std::max (result.largestReductionDb, processor.published().largestGainReductionDb());
    }
    result.meters = log.rows();
    return result;
}
} // namespace directrender
