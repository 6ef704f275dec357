#pragma once

#include "Failure.h"
#include "OutputFormat.h"
#include "PcmQuantiser.h"
#include "StagedFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

typedef struct sf_private_tag SNDFILE;

// Writes audio block by block into a StagedFile, through libsndfile (WAV, RF64 where the
// audio will not fit WAV's 4 GB, and FLAC), checking every write and the close. A WAV bound for a pipe is written
// as a stream with the "unknown length" sizes, as other tools write one, since a pipe
// cannot be gone back over to fill the sizes in.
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

private:
    std::optional<Failure> libraryFailure (const juce::String& what);
    std::optional<Failure> writeStream (const juce::AudioBuffer<float>& block);

    StagedFile& staged;
    OutputFormat format;
    std::optional<PcmQuantiser> quantiser; // integer output only
    SNDFILE* file = nullptr;
    bool streamingWav = false;
    int channels = 0;
    std::vector<int> quantised;     // one channel, reused from block to block
    std::vector<float> interleaved; // float output
    std::vector<int> interleavedPcm;
    std::vector<char> bytes; // the streamed WAV's data
};
