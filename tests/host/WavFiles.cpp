#include "WavFiles.h"

#include <gtest/gtest.h>

namespace wavfiles
{
juce::File write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return file;
}

juce::AudioBuffer<float> read (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

juce::AudioBuffer<float> render (const juce::StringArray& commandLine, const juce::File& out)
{
    juce::ChildProcess renderer;
    EXPECT_TRUE (renderer.start (commandLine));
    renderer.waitForProcessToFinish (60000);
    EXPECT_EQ (renderer.getExitCode(), 0u) << renderer.readAllProcessOutput();
    return read (out);
}
} // namespace wavfiles
