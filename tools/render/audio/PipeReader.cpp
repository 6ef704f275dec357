#include "PipeReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

PipeReader::PipeReader (int descriptor) : fd (descriptor)
{
    prefix.reserve ((size_t) kRewindable);
    // A stream has no length; libsndfile then trusts the header's, or reads to the end.
    io.get_filelen = [] (void*) -> sf_count_t { return std::numeric_limits<sf_count_t>::max() / 2; };
    io.seek = [] (sf_count_t offset, int whence, void* self) { return static_cast<PipeReader*> (self)->seek (offset, whence); };
    io.read = [] (void* destination, sf_count_t count, void* self) { return static_cast<PipeReader*> (self)->read (destination, count); };
    io.write = nullptr;
    io.tell = [] (void* self) { return static_cast<PipeReader*> (self)->position; };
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
    return total;
}

sf_count_t PipeReader::read (void* destination, sf_count_t count)
{
    auto* out = static_cast<char*> (destination);
    sf_count_t done = 0;
    if (position < kRewindable)
    {
        // Served from the kept bytes, reading more into them first where needed.
        const auto wanted = std::min (position + count, kRewindable);
        const auto have = (sf_count_t) prefix.size();
        if (wanted > have)
        {
            prefix.resize ((size_t) wanted);
            prefix.resize ((size_t) (have + readUpTo (prefix.data() + have, wanted - have)));
        }
        done = std::max<sf_count_t> (0, std::min<sf_count_t> (count, (sf_count_t) prefix.size() - position));
        std::memcpy (out, prefix.data() + position, (size_t) done);
        position += done;
        if (done == count || (sf_count_t) prefix.size() < kRewindable)
            return done;
    }
    const auto rest = readUpTo (out + done, count - done);
    position += rest;
    return done + rest;
}

sf_count_t PipeReader::seek (sf_count_t offset, int whence)
{
    const sf_count_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? position + offset : -1;
    if (target < 0)
        return -1;
    if (target <= (sf_count_t) prefix.size())
    {
        position = target;
        return position;
    }
    // Forward within the kept bytes, or on from where the stream already is; never a
    // skip that would leave the kept bytes unreachable.
    if (target < position || (target > kRewindable && position < kRewindable))
        return -1;
    char scratch[4096];
    while (position < target)
    {
        const auto step = std::min<sf_count_t> ((sf_count_t) sizeof (scratch), target - position);
        if (read (scratch, step) != step)
            return -1;
    }
    return position;
}
