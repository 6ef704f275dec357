#include "BoundedRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qf::boundedread
{
namespace
{
juce::String tooLarge (size_t maxBytes) { return "is larger than " + describeSize (maxBytes) + ", too large for what it should hold"; }

juce::Result readOpened (int fd, size_t maxBytes, juce::MemoryBlock& bytes)
{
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
            problem = tooLarge (maxBytes);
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

juce::Result openFailure()
{
    return juce::Result::fail (errno == ENOENT ? juce::String ("no such file") : "cannot open: " + juce::String (std::strerror (errno)));
}
} // namespace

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
        return openFailure();
    return readOpened (fd, maxBytes, bytes);
}

juce::Result readRegular (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    // Opening a FIFO without O_NONBLOCK waits for a writer, and a terminal could become
    // the process's own.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return openFailure();
    struct stat status {};
    juce::String problem;
    if (::fstat (fd, &status) != 0)
        problem = "cannot read: " + juce::String (std::strerror (errno));
    else if (S_ISDIR (status.st_mode))
        problem = "is a folder";
    else if (! S_ISREG (status.st_mode))
        problem = "is not a regular file";
    else if ((juce::uint64) status.st_size > maxBytes)
        problem = tooLarge (maxBytes);
    if (problem.isNotEmpty())
    {
        ::close (fd);
        return juce::Result::fail (problem);
    }
    // The limit still holds for what is read: the file may grow meanwhile.
    return readOpened (fd, maxBytes, bytes);
}
} // namespace qf::boundedread
