#include "PatchedFileReader.h"

#include <cerrno>
#include <unistd.h>

PatchedFileReader::PatchedFileReader (int descriptor, juce::int64 size, ContainerLayout::Patch p)
    : fd (descriptor), length (size), patch (std::move (p))
{
    io.get_filelen = [] (void* self) -> sf_count_t { return static_cast<PatchedFileReader*> (self)->length; };
    io.seek = [] (sf_count_t offset, int whence, void* self) -> sf_count_t {
        auto& reader = *static_cast<PatchedFileReader*> (self);
        const auto target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? reader.position + offset : reader.length + offset;
        if (target < 0)
            return -1;
        return reader.position = target;
    };
    io.read = [] (void* destination, sf_count_t count, void* self) { return static_cast<PatchedFileReader*> (self)->read (destination, count); };
    io.write = nullptr;
    io.tell = [] (void* self) { return static_cast<PatchedFileReader*> (self)->position; };
}

sf_count_t PatchedFileReader::read (void* destination, sf_count_t count)
{
    auto* out = static_cast<char*> (destination);
    sf_count_t done = 0;
    while (done < count)
    {
        const auto got = ::pread (fd, out + done, (size_t) (count - done), (off_t) (position + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    patch.apply (out, position, done);
    position += done;
    return done;
}
