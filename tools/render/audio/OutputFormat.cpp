#include "OutputFormat.h"

namespace
{
// FLAC holds integers only; without --bits it gets the most it takes.
constexpr int kFlacDefaultBits = 24;
constexpr int kDitheredBits = 16;

std::optional<OutputFormat::Container> containerNamed (const juce::String& name)
{
    if (name == "wav")
        return OutputFormat::Container::wav;
    if (name == "flac")
        return OutputFormat::Container::flac;
    return std::nullopt;
}
} // namespace

OutputFormat OutputFormat::make (Container container, const RenderOptions& options)
{
    OutputFormat format;
    format.container = container;
    format.bits = container == Container::flac && options.bits == RenderOptions::kFloatBits ? kFlacDefaultBits : options.bits;
    format.dither = options.dither && format.bits == kDitheredBits;
    return format;
}

std::optional<Failure> OutputFormat::choose (const RenderOptions& options, const juce::File& output, OutputFormat& format)
{
    const auto extension = output.getFileExtension().toLowerCase();
    const auto byName = extension == ".flac" ? Container::flac : Container::wav;
    const auto named = containerNamed (options.format);
    if (named && *named != byName && (extension == ".flac" || extension == ".wav"))
        return Failure::usage ("--format " + options.format + ": the output " + output.getFileName() + " is named for another format");
    format = make (named.value_or (byName), options);
    return std::nullopt;
}

OutputFormat OutputFormat::forBatch (const RenderOptions& options)
{
    return make (containerNamed (options.format).value_or (Container::wav), options);
}

juce::String OutputFormat::extension() const { return container == Container::flac ? ".flac" : ".wav"; }

juce::String OutputFormat::describe() const
{
    const auto sample = bits == RenderOptions::kFloatBits ? juce::String ("32-bit float") : juce::String (bits) + "-bit";
    return sample + (container == Container::flac ? " FLAC" : " WAV") + (dither ? ", dithered" : "");
}
