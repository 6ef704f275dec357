#include "AudioFileReader.h"

#include "ContainerIntegrity.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <limits>

std::optional<Failure> AudioFileReader::read (const juce::File& file, AudioData& audio)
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
    stream->setPosition (0);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (stream)));
    if (reader == nullptr)
        return Failure::io (file, "not a WAV, AIFF or FLAC audio file");

    if (reader->numChannels < 1 || reader->numChannels > 2)
        return Failure::io (file, "has " + juce::String (reader->numChannels) + " channels; only mono and stereo are supported");
    if (reader->sampleRate <= 0.0)
        return Failure::io (file, "has no valid sample rate");
    if (reader->lengthInSamples > std::numeric_limits<int>::max())
        return Failure::io (file, "is too long to render in one piece");

    const auto length = (int) reader->lengthInSamples;
    const auto channels = (int) reader->numChannels;
    audio.samples.setSize (channels, length);
    audio.sampleRate = reader->sampleRate;
    if (! reader->read (&audio.samples, 0, length, 0, true, channels > 1))
        return Failure::io (file, "cannot decode the audio data");
    return std::nullopt;
}
