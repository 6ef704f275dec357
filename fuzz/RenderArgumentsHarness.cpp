#include "RenderArgumentsHarness.h"

#include "CommandLine.h"
#include "NativePath.h"
#include "ParameterBounds.h"

#include <cmath>
#include <string>

namespace
{
constexpr int kMaxBlockSize = 1 << 16;
} // namespace

RenderArgumentsHarness::RenderArgumentsHarness() { processor.getStateInformation (defaults); }

juce::String RenderArgumentsHarness::check (const void* data, size_t size)
{
    processor.setStateInformation (defaults.getData(), (int) defaults.getSize());

    // Split as raw bytes and convert each argument as the renderer's main() converts argv,
    // bytes that are not UTF-8 included; each must come back as it was (a NUL, which no
    // argument holds, ends one).
    const std::string bytes (static_cast<const char*> (data), std::min (size, (size_t) 1 << 20));
    juce::StringArray arguments;
    for (size_t start = 0; start <= bytes.size();)
    {
        const auto end = std::min (bytes.find ('\n', start), bytes.size());
        const auto argument = bytes.substr (start, end - start);
        const auto text = nativepath::fromBytes (argument);
        if (nativepath::toBytes (text) != argument.substr (0, argument.find ('\0')))
            return "the argument of " + juce::String ((int) argument.size()) + " bytes did not convert back to itself";
        arguments.add (text);
        start = end + 1;
    }

    if (const auto failure = commandLineFailure (arguments); failure.isNotEmpty())
        return failure;
    for (const auto& argument : arguments)
        if (const auto failure = assignmentFailure (argument); failure.isNotEmpty())
            return failure;
    return {};
}

juce::String RenderArgumentsHarness::commandLineFailure (const juce::StringArray& arguments) const
{
    const auto parsed = CommandLine::parse (arguments);
    if (parsed.failure)
        return parsed.failure->message.isEmpty() ? "a rejected command line gave no reason" : juce::String();

    const auto& options = parsed.options;
    if (options.blockSize < 1 || options.blockSize > kMaxBlockSize)
        return "accepted block size " + juce::String (options.blockSize);
    if (options.bits != 16 && options.bits != 24 && options.bits != RenderOptions::kFloatBits)
        return "accepted bit depth " + juce::String (options.bits);
    if (options.jobs < RenderOptions::kJobsPerCore || options.jobs > RenderOptions::kMaxJobs)
        return "accepted " + juce::String (options.jobs) + " jobs";
    if (options.isBatch() ? options.inputs.isEmpty() : (options.command == Command::render && options.output.isEmpty()))
        return "accepted a render with nothing to write";
    if (options.snapshotScale != 0 && (options.snapshotScale < 75 || options.snapshotScale > 200 || options.snapshot.isEmpty()))
        return "accepted snapshot scale " + juce::String (options.snapshotScale);
    return {};
}

juce::String RenderArgumentsHarness::assignmentFailure (const juce::String& assignment)
{
    ParameterSetting setting;
    if (const auto failure = setter.parse (assignment, setting))
        return failure->message.isEmpty() ? "rejected '" + assignment + "' without a reason" : juce::String();

    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.apvts.getParameter (setting.id));
    if (parameter == nullptr)
        return "accepted '" + assignment + "' for an unknown parameter";

    const auto& range = parameter->getNormalisableRange();
    if (! std::isfinite (setting.value) || setting.value < range.start || setting.value > range.end)
        return "accepted '" + assignment + "' as " + juce::String (setting.value, 9) + ", outside the range";

    setter.apply (setting);
    if (const auto bad = parameterbounds::violations (processor.apvts); bad.isNotEmpty())
        return "applying '" + assignment + "' left parameters out of range:\n" + bad;

    // The value lands on the parameter's own grid, at most half a step away.
    const float landed = processor.apvts.getRawParameterValue (setting.id)->load();
    const float tolerance = range.interval * 0.5f + 1.0e-4f * std::abs (setting.value) + 1.0e-6f;
    if (std::abs (landed - setting.value) > tolerance)
        return "accepted '" + assignment + "' as " + juce::String (setting.value, 9) + " but the parameter holds "
               + juce::String (landed, 9);
    return {};
}
