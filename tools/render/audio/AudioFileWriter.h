#pragma once

#include "Failure.h"
#include "OutputFormat.h"
#include "PcmQuantiser.h"
#include "StagedFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

#include <sndfile.h>

// Writes audio block by block into a StagedFile, checking every write and the close. WAV
// is written here: the plain 44-byte header every reader takes (float's with the 18-byte
// format chunk and the fact chunk WAVE_FORMAT_IEEE_FLOAT asks for), the same bytes for the
// same audio every time, its sizes filled in at the end, or left at the "unknown length"
// value that other tools write to a pipe, which cannot be gone back over (at any length).
// FLAC, and RF64 where a file's audio will not fit WAV's 4 GB, go through libsndfile.
class AudioFileWriter
{
public:
    AudioFileWriter (StagedFile& destination, const OutputFormat& format);
    ~AudioFileWriter();

    // expectedFrames: the input's length, if known, to choose RF64 over WAV.
    std::optional<Failure> open (double sampleRate, int numChannels, std::optional<juce::int64> expectedFrames);
    std::optional<Failure> write (const juce::AudioBuffer<float>& block);
    // Completes the file; the StagedFile's commit then puts it in place.
    std::optional<Failure> finish();

    // Samples clipped at an integer format's full scale (none in float).
    juce::int64 clippedSamples() const noexcept { return quantiser ? quantiser->clippedSamples() : 0; }

private:
    std::optional<Failure> libraryFailure (const juce::String& what);
    std::optional<Failure> writeWav (const juce::AudioBuffer<float>& block);
    std::optional<Failure> flushWav();
    std::optional<Failure> tooLongForWav();

    StagedFile& staged;
    OutputFormat format;
    std::optional<PcmQuantiser> quantiser; // integer output only
    SNDFILE* file = nullptr;               // libsndfile's formats
    SF_VIRTUAL_IO streamIo {};             // libsndfile's output to a stream
    sf_count_t streamBytes = 0;
    bool streamElsewhere = false; // asked to seek where a stream cannot go
    std::optional<Failure> streamFailure;
    int channels = 0;
    juce::uint64 wavDataBytes = 0;
    std::vector<int> quantised;     // one channel, reused from block to block
    std::vector<float> interleaved; // float output
    std::vector<int> interleavedPcm;
    std::vector<char> pending; // WAV bytes not yet written
};
