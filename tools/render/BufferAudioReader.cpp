/*
 * Presents an in-memory buffer as an audio reader: the constructor fills in the base class's
 * description of the audio, and readSamples() copies the requested range out of the buffer.
 */
#include "BufferAudioReader.h"

BufferAudioReader::BufferAudioReader (AudioData a) : juce::AudioFormatReader (nullptr, "memory"), audio (std::move (a))
{
    sampleRate = audio.sampleRate;
    numChannels = (unsigned int) audio.samples.getNumChannels();
    lengthInSamples = audio.samples.getNumSamples();
    bitsPerSample = 32;
    usesFloatingPointData = true;
}

bool BufferAudioReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                     juce::int64 startSampleInFile, int numSamples)
{
    // Zeroes whatever lies past the end and shortens numSamples to what is left, possibly to zero
    // or below, hence the check before the copy.
    clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile, numSamples,
                                       lengthInSamples);
    // The interface passes int pointers, but usesFloatingPointData promises floats in them. A null
    // entry is a channel the caller does not want.
    for (int channel = 0; channel < juce::jmin (numDestChannels, (int) numChannels); ++channel)
        if (auto* dest = reinterpret_cast<float*> (destChannels[channel]); dest != nullptr && numSamples > 0)
            juce::FloatVectorOperations::copy (dest + startOffsetInDestBuffer,
                                               audio.samples.getReadPointer (channel, (int) startSampleInFile), numSamples);
    return true;
}
