#include "WavEncoder.h"

#include <juce_audio_formats/juce_audio_formats.h>

bool WavEncoder::encode (const juce::AudioBuffer<float>& audio, double sampleRate, int bits, juce::MemoryBlock& bytes)
{
    bytes.reset();
    juce::WavAudioFormat wav;
    // The writer owns the stream it is given; the stream only appends to `bytes`.
    auto* stream = new juce::MemoryOutputStream (bytes, false);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream, sampleRate, (unsigned int) audio.getNumChannels(), bits, {}, 0));
    if (writer == nullptr)
    {
        delete stream;
        return false;
    }
    const bool written = writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    writer.reset(); // finishes the header
    return written;
}
