#pragma once

#include <sndfile.h>

#include <vector>

// A pipe (or FIFO, or terminal) as libsndfile's virtual I/O. libsndfile's own pipe support
// loses the bytes it probed before handing a FLAC stream to the decoder, so this keeps the
// stream's first megabyte: libsndfile may seek anywhere inside it, as it does while it
// identifies the format, and forward from there. A seek past it that would have to
// consume the stream fails, which libsndfile takes as the end of the header's chunks.
class PipeReader
{
public:
    // Takes no ownership of fd.
    explicit PipeReader (int fd);

    SF_VIRTUAL_IO& callbacks() noexcept { return io; }

    // The stream's first bytes read so far (its header, once libsndfile has opened it).
    const std::vector<char>& start() const noexcept { return prefix; }

    // errno of a read that failed, 0 if none did.
    int error() const noexcept { return readError; }

private:
    static constexpr sf_count_t kRewindable = 1 << 20;

    sf_count_t readUpTo (void* destination, sf_count_t count);
    sf_count_t read (void* destination, sf_count_t count);
    sf_count_t seek (sf_count_t offset, int whence);

    int fd;
    std::vector<char> prefix; // the stream's first bytes, up to kRewindable
    sf_count_t position = 0;
    bool ended = false;
    int readError = 0;
    SF_VIRTUAL_IO io {};
};
