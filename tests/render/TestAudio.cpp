#include "TestAudio.h"

#include "TemporaryFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

ScratchFolder::ScratchFolder() : folder (createTemporaryFolder ("braidwell-render-test-"))
{
    EXPECT_TRUE (folder.isDirectory());
}

// Whatever a test made in it, sockets and FIFOs too, which JUCE's recursive delete passes over.
ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all (folder.getFullPathName().toStdString(), ignored);
}

namespace testaudio
{
AudioData makeSignal (int numChannels, double sampleRate, double seconds)
{
    static constexpr double kTones[] = { 70.0, 400.0, 1800.0, 7000.0, 14000.0 };
    const int length = (int) (sampleRate * seconds);
    AudioData audio;
    audio.sampleRate = sampleRate;
    audio.samples.setSize (numChannels, length);
    juce::Random noise (1234);
    for (int i = 0; i < length; ++i)
    {
        const double t = i / sampleRate;
        // Quiet, then loud, then quiet again: attack and release both show.
        const double swell = (t > seconds * 0.3 && t < seconds * 0.6) ? 0.8 : 0.1;
        for (int channel = 0; channel < numChannels; ++channel)
        {
            double value = 0.0;
            for (const double tone : kTones)
                value += std::sin (6.283185307179586 * tone * t + channel) / 5.0;
            value = swell * value + 0.05 * (noise.nextDouble() - 0.5);
            audio.samples.setSample (channel, i, (float) value);
        }
    }
    return audio;
}

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bits)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, (unsigned int) audio.getNumChannels(), bits, {}, 0));
    ASSERT_NE (writer, nullptr) << file.getFullPathName();
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

AudioData readWav (const juce::File& file)
{
    AudioData audio;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    EXPECT_NE (reader, nullptr) << file.getFullPathName();
    if (reader == nullptr)
        return audio;
    audio.sampleRate = reader->sampleRate;
    audio.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio.samples, 0, audio.samples.getNumSamples(), 0, true, true);
    return audio;
}

AudioData readAudio (const juce::File& file, int* bitsPerSample)
{
    AudioData audio;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // By content, not by name: the renderer's --format may disagree with the extension.
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::make_unique<juce::FileInputStream> (file)));
    EXPECT_NE (reader, nullptr) << file.getFullPathName();
    if (reader == nullptr)
        return audio;
    if (bitsPerSample != nullptr)
        *bitsPerSample = (int) reader->bitsPerSample;
    audio.sampleRate = reader->sampleRate;
    audio.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio.samples, 0, audio.samples.getNumSamples(), 0, true, true);
    return audio;
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize())) << file.getFullPathName();
}

int findTag (const juce::MemoryBlock& bytes, const char* tag)
{
    for (size_t i = 0; i + 4 <= bytes.getSize(); ++i)
        if (std::memcmp (static_cast<const char*> (bytes.getData()) + i, tag, 4) == 0)
            return (int) i;
    return -1;
}

juce::StringArray listing (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry :
         juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
        names.add (entry.getFile().getRelativePathFrom (folder));
    names.sort (false);
    return names;
}

juce::MemoryBlock wavBytes (const WavShape& shape)
{
    const int blockAlign = shape.channels * shape.container / 8;
    juce::MemoryOutputStream fmt, data;
    fmt.writeShort ((short) shape.tag);
    fmt.writeShort ((short) shape.channels);
    fmt.writeInt ((int) shape.rate);
    fmt.writeInt ((int) (juce::uint32) (shape.rate * (juce::uint32) blockAlign)); // wraps as a 32-bit field does
    fmt.writeShort ((short) blockAlign);
    fmt.writeShort ((short) shape.bits);
    for (int i = 0; i < shape.frames * shape.channels; ++i)
    {
        // A quiet sine on the valid bits, zeros below them.
        const auto value = (int) (3000.0 * std::sin (i * 0.05)) * (1 << (shape.container - 16));
        for (int b = 0; b < shape.container / 8; ++b)
            data.writeByte ((char) ((value >> (8 * b)) & 0xff));
    }
    const auto chunk = [] (juce::MemoryOutputStream& out, const char* tag, const juce::MemoryOutputStream& body, juce::int64 size) {
        out.write (tag, 4);
        out.writeInt ((int) (size < 0 ? (juce::int64) body.getDataSize() : size));
        out << body.getMemoryBlock();
    };
    juce::MemoryOutputStream chunks;
    if (shape.dataFirst)
        chunk (chunks, "data", data, shape.dataSize);
    chunk (chunks, "fmt ", fmt, -1);
    if (! shape.dataFirst)
        chunk (chunks, "data", data, shape.dataSize);
    juce::MemoryOutputStream file;
    file.write ("RIFF", 4);
    file.writeInt ((int) (shape.riffSize < 0 ? (juce::int64) chunks.getDataSize() + 4 : shape.riffSize));
    file.write ("WAVE", 4);
    file << chunks.getMemoryBlock();
    return file.getMemoryBlock();
}
} // namespace testaudio
