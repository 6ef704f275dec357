#pragma once

#include "Failure.h"
#include "RenderOptions.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <optional>

// The container, sample format and dither of the audio written, settled from --format,
// --bits, --no-dither and the output's name.
struct OutputFormat
{
    enum class Container
    {
        wav,
        flac
    };

    Container container = Container::wav;
    int bits = RenderOptions::kFloatBits; // 32 is float
    bool dither = false;

    // A ".flac" name means FLAC, any other WAV, unless --format says otherwise; a name whose
    // extension contradicts --format is refused. Failures are usage errors.
    static std::optional<Failure> choose (const RenderOptions& options, const juce::File& output, OutputFormat& format);

    // For --out-dir, where there is no output name to go by.
    static OutputFormat forBatch (const RenderOptions& options);

    juce::String extension() const; // with the dot
    juce::String describe() const; // "24-bit FLAC"

private:
    static OutputFormat make (Container container, const RenderOptions& options);
};
