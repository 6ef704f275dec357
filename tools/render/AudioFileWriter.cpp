#include "AudioFileWriter.h"

AudioFileWriter::AudioFileWriter (const juce::File& target, const OutputFormat& f) : staged (target), format (f) {}

std::optional<Failure> AudioFileWriter::open (double sampleRate, int numChannels)
{
    auto file = std::make_unique<juce::FileOutputStream> (staged.file());
    if (file->failedToOpen())
        return Failure::io (staged.target(), "cannot write: " + file->getStatus().getErrorMessage());

    const auto audioFormat = format.makeFormat();
    stream = file.get();
    writer.reset (audioFormat->createWriterFor (file.get(), sampleRate, (unsigned int) numChannels, format.bits, {}, 0));
    if (writer == nullptr)
    {
        stream = nullptr;
        return Failure::io (staged.target(), "cannot write " + format.describe() + " at " + juce::String (sampleRate)
                                                 + " Hz with " + juce::String (numChannels) + " channels");
    }
    file.release();
    return std::nullopt;
}

std::optional<Failure> AudioFileWriter::write (juce::AudioBuffer<float>& block)
{
    if (format.dither)
        dither.apply (block);
    if (! writer->writeFromAudioSampleBuffer (block, 0, block.getNumSamples()))
        return Failure::io (staged.target(), "cannot write: " + stream->getStatus().getErrorMessage());
    return streamFailure();
}

std::optional<Failure> AudioFileWriter::finish()
{
    stream->flush();
    if (auto failure = streamFailure())
        return failure;
    // The header is completed in place, so it needs no more room on the disk.
    writer.reset();
    stream = nullptr;
    return staged.commit();
}

std::optional<Failure> AudioFileWriter::streamFailure() const
{
    if (stream->getStatus().failed())
        return Failure::io (staged.target(), "cannot write: " + stream->getStatus().getErrorMessage());
    return std::nullopt;
}
