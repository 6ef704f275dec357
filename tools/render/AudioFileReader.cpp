/*
 * Checks the path, the container, the format and then the channels, rate and length, returning the
 * first problem found. A file refused at the last stage still leaves reader set, so callers must
 * go by the returned value.
 */
#include "AudioFileReader.h"

#include "ContainerIntegrity.h"

std::optional<Failure> AudioFileReader::open (const juce::File& file, std::unique_ptr<juce::AudioFormatReader>& reader)
{
    if (file.isDirectory())
        return Failure::io (file, "is a folder, not an audio file");
    if (! file.existsAsFile())
        return Failure::io (file, "no such file");

    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (stream->failedToOpen())
        return Failure::io (file, "cannot open: " + stream->getStatus().getErrorMessage());

    if (const auto damage = ContainerIntegrity::check (*stream))
        return Failure::io (file, *damage);
    // Format detection has to begin at the first byte, wherever the check left the stream.
    stream->setPosition (0);

    // Blocks of a few kilobytes would each cost a system call of their own.
    constexpr int kReadAheadBytes = 1 << 20;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // The buffered stream owns the file stream, and the reader owns the buffered one.
    reader.reset (formats.createReaderFor (std::make_unique<juce::BufferedInputStream> (stream.release(), kReadAheadBytes, true)));
    if (reader == nullptr)
        return Failure::io (file, "not a WAV, AIFF or FLAC audio file");

    if (reader->numChannels < 1 || reader->numChannels > 2)
        return Failure::io (file, "has " + juce::String (reader->numChannels) + " channels; only mono and stereo are supported");
    if (reader->sampleRate <= 0.0)
        return Failure::io (file, "has no valid sample rate");
    // A length of 0 passes, so callers can receive a reader with no samples.
    if (reader->lengthInSamples < 0)
        return Failure::io (file, "has no valid length");
    return std::nullopt;
}
