#pragma once

#include "OggChainScanner.h"

#include <juce_core/juce_core.h>

#include <sndfile.h>

#include <vector>

// A pipe (or FIFO, or terminal) as libsndfile's virtual I/O. libsndfile's own pipe support
// loses the bytes it probed before handing a FLAC stream to the decoder, so this keeps
// the stream's start while the file is being opened: libsndfile may seek anywhere inside
// it, as it does while it identifies the format and skips the chunks before the audio (a
// large cover picture, a JUNK chunk), and forward from there. Once opened, nothing more
// is kept: a long stream costs no memory.
class PipeReader
{
public:
    // Takes no ownership of fd.
    explicit PipeReader (int fd);

    SF_VIRTUAL_IO& callbacks() noexcept { return io; }

    // The stream read from its start, seeking within what is kept, for a header reader
    // of our own; it has no length.
    juce::InputStream& headerStream() noexcept { return header; }
    // Rewrites kept bytes of the header (already read) before libsndfile sees them.
    void rewrite (juce::int64 offset, const juce::MemoryBlock& bytes);
    // Shows the scanner every byte of the stream, from its start (which is still kept).
    void follow (OggChainScanner& scanner);
    // Where the audio starts, once known: while opening, libsndfile may not seek past it
    // (it looks for chunks after a WAV's data that way, which would read the whole stream).
    void audioStartsAt (juce::int64 offset) noexcept { seekLimit = offset; }
    // The file is open: keep nothing more.
    void stopKeeping() noexcept { keeping = false; }

    // Reads on, discarding, until the stream has brought end bytes or has ended; says how
    // many arrived.
    juce::int64 drainUpTo (juce::int64 end);

    // errno of a read that failed, 0 if none did.
    int error() const noexcept { return readError; }

private:
    // As much as a header and the chunks before the audio may take.
    static constexpr sf_count_t kKeptAtMost = 64 << 20;

    class HeaderStream : public juce::InputStream
    {
    public:
        explicit HeaderStream (PipeReader& r) : reader (r) {}
        juce::int64 getTotalLength() override { return -1; }
        bool isExhausted() override { return reader.ended && reader.position >= reader.arrived; }
        int read (void* destination, int count) override { return (int) reader.read (destination, count); }
        juce::int64 getPosition() override { return reader.position; }
        bool setPosition (juce::int64 target) override { return reader.seek (target, SEEK_SET) == target; }

    private:
        PipeReader& reader;
    };

    sf_count_t readUpTo (void* destination, sf_count_t count);
    sf_count_t read (void* destination, sf_count_t count);
    sf_count_t seek (sf_count_t offset, int whence);

    int fd;
    std::vector<char> kept; // the stream's first bytes
    bool keeping = true;
    sf_count_t seekLimit = kKeptAtMost;
    sf_count_t position = 0;
    juce::int64 arrived = 0;
    bool ended = false;
    int readError = 0;
    OggChainScanner* scanner = nullptr;
    SF_VIRTUAL_IO io {};
    HeaderStream header { *this };
};
