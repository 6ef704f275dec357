/*
 * Encodes blocks of float audio into a staged file: open() creates the stream and the format's
 * writer on it, write() takes the blocks, and finish() flushes, closes and commits. The calls must
 * come in that order, because write() and finish() use the writer and stream that open() sets up.
 */
#include "AudioFileWriter.h"

AudioFileWriter::AudioFileWriter (const juce::File& target, const OutputFormat& f) : staged (target), format (f) {}

std::optional<Failure> AudioFileWriter::open (double sampleRate, int numChannels)
{
    // Blocks of a few kilobytes would each cost a system call of their own.
    constexpr size_t kWriteBehindBytes = 1 << 20;
    auto file = std::make_unique<juce::FileOutputStream> (staged.file(), kWriteBehindBytes);
    if (file->failedToOpen())
        return Failure::io (staged.target(), "cannot write: " + file->getStatus().getErrorMessage());

    const auto audioFormat = format.makeFormat();
    // The writer is about to take the stream over, but its status must still be read after each
    // block, so a plain pointer is kept.
    stream = file.get();
    writer.reset (audioFormat->createWriterFor (file.get(), sampleRate, (unsigned int) numChannels, format.bits, {}, 0));
    if (writer == nullptr)
    {
        // On failure file still owns the stream and deletes it on return, so the pointer must not
        // outlive it.
        stream = nullptr;
        return Failure::io (staged.target(), "cannot write " + format.describe() + " at " + juce::String (sampleRate)
                                                 + " Hz with " + juce::String (numChannels) + " channels");
    }
    // From here the writer deletes the stream; keeping ownership here as well would delete it
    // twice.
    file.release();
    return std::nullopt;
}

std::optional<Failure> AudioFileWriter::write (const juce::AudioBuffer<float>& block)
{
    bool written = true;
    if (format.dither)
    {
        dithered.resize ((size_t) block.getNumChannels());
        std::vector<const int*> channels;
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
        {
            auto& samples = dithered[(size_t) channel];
            samples.resize ((size_t) block.getNumSamples());
            dither.apply (block.getReadPointer (channel), samples.data(), block.getNumSamples());
            channels.push_back (samples.data());
        }
        channels.push_back (nullptr); // the writers read up to a null
        written = writer->write (channels.data(), block.getNumSamples());
    }
    else
        written = writer->writeFromAudioSampleBuffer (block, 0, block.getNumSamples());
    if (! written)
        return Failure::io (staged.target(), "cannot write: " + stream->getStatus().getErrorMessage());
    // The stream buffers up to 1 MiB, so an accepted block may fail to reach the disk later; its
    // status is checked after each one.
    return streamFailure();
}

std::optional<Failure> AudioFileWriter::finish()
{
    // What is still buffered must go out while the stream exists, since its status is lost once
    // the writer is deleted.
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
