#include "BoundedRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace boundedread
{
juce::String describeSize (size_t bytes)
{
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return juce::String ((juce::uint64) (bytes >> 20)) + " MB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0)
        return juce::String ((juce::uint64) (bytes >> 10)) + " KB";
    return juce::String ((juce::uint64) bytes) + " bytes";
}

juce::Result read (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    if (file.isDirectory())
        return juce::Result::fail ("is a folder");
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return juce::Result::fail (errno == ENOENT ? juce::String ("no such file") : "cannot open: " + juce::String (std::strerror (errno)));

    juce::MemoryOutputStream collected;
    char chunk[65536];
    juce::String problem;
    for (;;)
    {
        const auto got = ::read (fd, chunk, sizeof (chunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            problem = "cannot read: " + juce::String (std::strerror (errno));
            break;
        }
        if (got == 0)
            break;
        // One byte past the limit is enough to know; nothing more is kept.
        if (collected.getDataSize() + (size_t) got > maxBytes)
        {
            problem = "is larger than " + describeSize (maxBytes) + ", too large for what it should hold";
            break;
        }
        collected.write (chunk, (size_t) got);
    }
    ::close (fd);
    if (problem.isNotEmpty())
        return juce::Result::fail (problem);
    bytes = collected.getMemoryBlock();
    return juce::Result::ok();
}
} // namespace boundedread
