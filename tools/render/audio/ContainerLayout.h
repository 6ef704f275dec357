#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// What a sound file's header says about its audio data, read by the renderer itself
// because libsndfile (1.2) cannot be asked: it clamps a size that reaches past the end of
// a file (so a copy cut short reads as a shorter sound), reads a size left open by a
// streaming writer differently in each container, and takes Wave64's extensible float
// samples for integers.
struct ContainerLayout
{
    // Where the audio data starts, and its size in bytes: none when a streaming writer
    // left it open ("to the end").
    juce::int64 dataStart = 0;
    std::optional<juce::int64> dataSize;
    // Bytes per frame, from the format chunk (0 when there is none).
    int blockAlign = 0;
    // A FLAC stream's sample count, when its STREAMINFO gives one.
    std::optional<juce::int64> frames;
    // An Ogg stream (which may be chained: see OggChainScanner).
    bool ogg = false;
    // A Wave64 format chunk of the extensible kind with 32-bit float samples.
    bool extensibleFloat32 = false;

    // A size field to rewrite before libsndfile reads the header: a size left open in a way
    // libsndfile refuses (CAF's -1) or misreads (a WAV's 0, as nothing at all; sox's mark
    // in a WAV or AIFF, as a real size).
    struct Patch
    {
        juce::int64 offset = 0;
        juce::MemoryBlock bytes;
        // Applies it to bytes holding the source's range [start, start + count).
        void apply (char* bytes, juce::int64 start, juce::int64 count) const noexcept;
    };
    std::optional<Patch> patch;

    // Reads the layout from the stream's start (a file, or a stream with no length),
    // for WAV, RIFX, RF64, Wave64, AIFF, AIFF-C, AU, CAF and FLAC; other formats have an
    // empty layout. Says why the header is damaged instead: a block align that does not
    // fit its channels and bits, and, for a file, audio data reaching past its end or
    // missing. Moves the stream's position.
    static std::optional<juce::String> read (juce::InputStream& stream, ContainerLayout& layout);
};
