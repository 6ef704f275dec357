#pragma once

#include "Failure.h"
#include "OutputFormat.h"
#include "StagedFile.h"
#include "TpdfDither.h"

#include <memory>
#include <optional>
#include <vector>

// Writes audio block by block through a StagedFile: nothing appears under the target's
// name until finish() succeeds.
class AudioFileWriter
{
public:
    AudioFileWriter (const juce::File& target, const OutputFormat& format);

    std::optional<Failure> open (double sampleRate, int numChannels);

    std::optional<Failure> write (const juce::AudioBuffer<float>& block);

    std::optional<Failure> finish();

private:
    std::optional<Failure> streamFailure() const;

    StagedFile staged;
    OutputFormat format;
    TpdfDither dither;
    std::vector<std::vector<int>> dithered; // per channel, reused from block to block
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::FileOutputStream* stream = nullptr; // owned by writer
};
