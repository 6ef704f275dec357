#pragma once

#include "AudioInput.h"
#include "ContainerLayout.h"
#include "PatchedFileReader.h"
#include "PipeReader.h"

#include <memory>
#include <vector>

// An audio file of one or two channels read through libsndfile: WAV, RF64, W64, AIFF and
// AIFF-C, CAF, FLAC, Ogg Vorbis, Opus, MP3 and more. libsndfile checks each header and
// refuses what it cannot decode; a WAV or AIFF cut short, a FLAC stream that loses sync
// or any file that ends before its header said is a failure, never silence. A pipe,
// FIFO or "-" (the standard input) is read as a stream whose end is its real end.
class SoundFileInput : public AudioInput
{
public:
    // Opens the file (its header read and checked) or says why not.
    static std::optional<Failure> open (const juce::File& file, std::unique_ptr<AudioInput>& input);
    static std::optional<Failure> openStandardInput (std::unique_ptr<AudioInput>& input);

    ~SoundFileInput() override;

    std::optional<Failure> read (juce::AudioBuffer<float>& block, int& framesRead) override;

private:
    SoundFileInput() = default;
    // Reads a stream's header with our own reader, then opens it with libsndfile.
    std::optional<Failure> openStream();
    std::optional<Failure> start (SF_INFO& info);
    Failure failure (const juce::String& reason) const;
    std::optional<Failure> refuseChainedOgg() const;

    SNDFILE* file = nullptr;
    int fd = -1; // a stream's, owned
    std::unique_ptr<PipeReader> pipe;
    std::unique_ptr<PatchedFileReader> patched;
    ContainerLayout layout;
    OggChainScanner oggPages;
    std::optional<juce::int64> promised; // frames the header gives, where it can be trusted
    juce::int64 position = 0;
    std::vector<float> interleaved;
    // Samples that libsndfile reads as 32-bit integers but are float bits (see ContainerLayout).
    bool floatBitsInIntegers = false;
    bool noisyDecoder = false; // libmpg123 writes notes to the standard error
    std::vector<int> integers;
};
