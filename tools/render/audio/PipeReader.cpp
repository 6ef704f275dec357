#include "PipeReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

PipeReader::PipeReader (int descriptor) : fd (descriptor)
{
    // A stream has no length; libsndfile then trusts the header's, or reads to the end.
    io.get_filelen = [] (void*) -> sf_count_t { return std::numeric_limits<sf_count_t>::max() / 2; };
    io.seek = [] (sf_count_t offset, int whence, void* self) { return static_cast<PipeReader*> (self)->seek (offset, whence); };
    io.read = [] (void* destination, sf_count_t count, void* self) { return static_cast<PipeReader*> (self)->read (destination, count); };
    io.write = nullptr;
    io.tell = [] (void* self) { return static_cast<PipeReader*> (self)->position; };
}

void PipeReader::rewrite (juce::int64 offset, const juce::MemoryBlock& bytes)
{
    for (size_t i = 0; i < bytes.getSize(); ++i)
        if (offset + (juce::int64) i < (juce::int64) kept.size())
            kept[(size_t) offset + i] = bytes[i];
}

void PipeReader::follow (OggChainScanner& s)
{
    scanner = &s;
    scanner->feed (kept.data(), kept.size());
}

juce::int64 PipeReader::drainUpTo (juce::int64 end)
{
    char scratch[1 << 16];
    while (arrived < end && ! ended)
        readUpTo (scratch, std::min<juce::int64> ((juce::int64) sizeof (scratch), end - arrived));
    return arrived;
}

sf_count_t PipeReader::readUpTo (void* destination, sf_count_t count)
{
    sf_count_t total = 0;
    while (total < count && ! ended)
    {
        const auto got = ::read (fd, static_cast<char*> (destination) + total, (size_t) (count - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            readError = errno;
        if (got <= 0)
            ended = true;
        else
            total += got;
    }
    arrived += total;
    if (scanner != nullptr)
        scanner->feed (static_cast<const char*> (destination), (size_t) total);
    return total;
}

sf_count_t PipeReader::read (void* destination, sf_count_t count)
{
    auto* out = static_cast<char*> (destination);
    sf_count_t done = 0;
    const auto have = (sf_count_t) kept.size();
    if (position < have)
    {
        done = std::min (count, have - position);
        std::memcpy (out, kept.data() + position, (size_t) done);
        position += done;
    }
    if (done < count && keeping && position == have && have < kKeptAtMost)
    {
        // Read into the kept bytes, as far as they go.
        const auto wanted = std::min (count - done, kKeptAtMost - have);
        kept.resize ((size_t) (have + wanted));
        const auto got = readUpTo (kept.data() + have, wanted);
        kept.resize ((size_t) (have + got));
        std::memcpy (out + done, kept.data() + have, (size_t) got);
        done += got;
        position += got;
    }
    if (done < count && position >= (sf_count_t) kept.size())
    {
        const auto rest = readUpTo (out + done, count - done);
        position += rest;
        done += rest;
    }
    return done;
}

sf_count_t PipeReader::seek (sf_count_t offset, int whence)
{
    const sf_count_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? position + offset : -1;
    if (target < 0)
        return -1;
    if (target <= (sf_count_t) kept.size())
    {
        position = target;
        return position;
    }
    // Forward, reading on from the end of the kept bytes; while opening, only as far as
    // they may grow and never into the audio (libsndfile looks for chunks after a WAV's
    // data this way, and must not consume the audio doing so); a stream read past cannot
    // go back.
    if (target < position || (keeping && target > std::min (seekLimit, kKeptAtMost)))
        return -1;
    position = std::max (position, (sf_count_t) kept.size());
    char scratch[4096];
    while (position < target)
    {
        const auto step = std::min<sf_count_t> ((sf_count_t) sizeof (scratch), target - position);
        if (read (scratch, step) != step)
            return -1;
    }
    return position;
}
