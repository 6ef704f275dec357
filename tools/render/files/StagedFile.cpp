#include "StagedFile.h"

#include "Interruption.h"
#include "NativePath.h"
#include "OutputPaths.h"
#include "StandardStreams.h"
#include "TemporaryName.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::String systemError() { return juce::String (std::strerror (errno)); }

std::string hiddenName (const juce::File& beside, temporaryname::Kind kind)
{
    return temporaryname::besides (nativepath::of (beside), kind);
}

// The mode a new file gets from open(): rw for all, less the umask. Read from /proc, since
// umask() can only be read by setting it, which would race with other threads.
mode_t newFileMode()
{
    mode_t mask = 022;
    std::ifstream status ("/proc/self/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("Umask:", 0) == 0)
            mask = (mode_t) std::strtoul (line.c_str() + 6, nullptr, 8);
    return 0666 & ~mask;
}

// Copies a whole file's bytes over another's, in place (its other hard links see them), and
// puts them on the disk.
bool copyInPlace (const juce::File& from, const juce::File& to)
{
    const int in = ::open (nativepath::of (from).c_str(), O_RDONLY | O_CLOEXEC);
    const int out = in < 0 ? -1 : ::open (nativepath::of (to).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool copied = out >= 0;
    char buffer[1 << 16];
    while (copied)
    {
        const auto got = ::read (in, buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            copied = got == 0;
            break;
        }
        for (ssize_t done = 0; copied && done < got;)
        {
            const auto written = ::write (out, buffer + done, (size_t) (got - done));
            if (written < 0 && errno == EINTR)
                continue;
            copied = written > 0;
            done += std::max<ssize_t> (written, 0);
        }
    }
    copied = copied && ::fsync (out) == 0;
    const auto error = errno;
    if (out >= 0)
        copied = ::close (out) == 0 && copied;
    if (in >= 0)
        ::close (in);
    errno = copied ? 0 : error;
    return copied;
}
} // namespace

StagedFile::StagedFile (const juce::File& target) : StagedFile (target, false) {}

StagedFile::StagedFile (const juce::File& target, bool standardOutput)
    : named (target), toStandardOutput (standardOutput), destination (standardOutput ? juce::File() : OutputPaths::followLinks (target))
{
}

std::unique_ptr<StagedFile> StagedFile::standardOutput() { return std::unique_ptr<StagedFile> (new StagedFile (juce::File(), true)); }

StagedFile::~StagedFile() { discard(); }

juce::String StagedFile::describe() const { return toStandardOutput ? juce::String ("standard output") : named.getFullPathName(); }

Failure StagedFile::failure (const juce::String& reason) const { return { ExitCode::io, describe() + ": " + reason }; }

std::optional<Failure> StagedFile::open()
{
    struct stat info {};
    if (toStandardOutput)
    {
        if (standardstreams::wasClosed (STDOUT_FILENO))
            return failure ("is closed; send the audio into a file or a pipe");
        if (::isatty (STDOUT_FILENO))
            return failure ("is a terminal; send the audio into a file or a pipe");
        fd = ::dup (STDOUT_FILENO);
        if (fd < 0)
            return failure ("cannot write: " + systemError());
        const bool seekable = ::fstat (fd, &info) == 0 && (S_ISREG (info.st_mode) || S_ISCHR (info.st_mode) || S_ISBLK (info.st_mode));
        // Appending (">>") moves every write to the end, so a header cannot be gone back to;
        // a file with other text before the audio has its header elsewhere than at the
        // offsets the sizes are patched at. Both get the sizes of a stream ("unknown").
        const bool atStart = ! S_ISREG (info.st_mode) || ::lseek (fd, 0, SEEK_CUR) == 0;
        stream = ! seekable || ! atStart || (::fcntl (fd, F_GETFL) & O_APPEND) != 0;
        return std::nullopt;
    }

    const auto path = nativepath::of (destination);
    const bool exists = ::stat (path.c_str(), &info) == 0;
    // A loop of symbolic links, a folder that may not be searched: nothing to write through.
    if (! exists && errno != ENOENT)
        return failure ("cannot write: " + systemError());
    existed = exists;
    if (exists && S_ISDIR (info.st_mode))
        return failure ("cannot write: is a folder");
    // What the user could not write (read-only, another's) is not replaced behind their back.
    if (exists && S_ISREG (info.st_mode) && ::faccessat (AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return failure ("cannot write: " + systemError() + " (the file is not writable for you)");
    if (exists && ! S_ISREG (info.st_mode))
    {
        // A device or FIFO: written into, never replaced; a socket is neither.
        if (S_ISSOCK (info.st_mode))
            return failure ("cannot write: is a socket");
        fd = ::open (path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return failure ("cannot write: " + systemError());
        if (::isatty (fd))
            return failure ("is a terminal; send the audio into a file or a pipe");
        stream = ! S_ISCHR (info.st_mode) && ! S_ISBLK (info.st_mode);
        return std::nullopt;
    }

    // A name of its own beside the target, short enough for a target whose own name is near
    // the system's limit; a killed run's are cleared first.
    temporaryname::removeStale (nativepath::of (destination.getParentDirectory()));
    auto pattern = hiddenName (destination, temporaryname::Kind::temporary);
    {
        // A stop between creating the file and tracking it would leave it behind.
        const Interruption::Deferred deferred;
        fd = ::mkstemp (pattern.data());
        if (fd >= 0)
            ticket = Interruption::track (pattern.c_str());
    }
    if (fd < 0)
        return failure ("cannot write: " + systemError());
    temporary = nativepath::file (pattern);
    folder = ::open (nativepath::of (destination.getParentDirectory()).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // An existing file keeps its owner and group where the user may keep them (root, or a
    // group of theirs), and its permissions; a new one gets what open() would give it. A
    // file with other hard links is written over in place when committed, so they see it.
    if (exists && ::fchown (fd, info.st_uid, info.st_gid) != 0)
    {
        [[maybe_unused]] const auto groupKept = ::fchown (fd, (uid_t) -1, info.st_gid);
    }
    ::fchmod (fd, exists ? (info.st_mode & 07777) : newFileMode());
    linked = exists && info.st_nlink > 1;
    return std::nullopt;
}

std::optional<Failure> StagedFile::write (const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto written = ::write (fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return failure ("cannot write: " + (written < 0 ? systemError() : juce::String ("the device took no data")));
        bytes += written;
        size -= (size_t) written;
    }
    return std::nullopt;
}

std::optional<Failure> StagedFile::finish()
{
    if (temporary == juce::File())
        return std::nullopt;
    // A disk that fills or fails may say so only here.
    const bool synced = ::fsync (fd) == 0;
    const bool closed = ::close (fd) == 0;
    fd = -1;
    if (! synced || ! closed)
        return failure ("cannot write: " + systemError());
    return std::nullopt;
}

std::optional<Failure> StagedFile::setAside()
{
    struct stat info {};
    if (temporary == juce::File() || ::lstat (nativepath::of (destination).c_str(), &info) != 0)
        return std::nullopt; // nothing to replace
    // Not there when the render began: another program's, or another output's under a name
    // the folder takes for the same (it does not tell upper from lower case).
    if (! existed)
        return failure ("cannot write: a file of that name appeared while the render ran; it is not replaced");
    auto pattern = hiddenName (destination, temporaryname::Kind::kept);
    const int made = ::mkstemp (pattern.data());
    if (made < 0)
        return failure ("cannot replace the file: " + systemError());
    ::close (made);
    const auto kept = nativepath::file (pattern);
    // A file with other hard links is kept as a copy: the file itself stays, to be written over.
    if (linked ? ! copyInPlace (destination, kept) : ::rename (nativepath::of (destination).c_str(), pattern.c_str()) != 0)
    {
        const auto reason = systemError();
        ::unlink (pattern.c_str());
        return failure ("cannot replace the file: " + reason);
    }
    setAsideAs = kept;
    return std::nullopt;
}

std::optional<Failure> StagedFile::place()
{
    if (temporary == juce::File())
    {
        committed = true;
        return std::nullopt;
    }
    const auto from = nativepath::of (temporary), to = nativepath::of (destination);
    if (linked && setAsideAs != juce::File())
    {
        if (! copyInPlace (temporary, destination))
            return failure ("cannot replace the file: " + systemError());
        ::unlink (from.c_str());
    }
    else if (setAsideAs != juce::File())
    {
        if (::rename (from.c_str(), to.c_str()) != 0)
            return failure ("cannot replace the file: " + systemError());
    }
    else if (::renameat2 (AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
    {
        // Nothing was set aside, so nothing may be replaced: a name another output has just
        // taken (one the folder takes for the same) is a failure, never a silent loss. A
        // file system that cannot refuse (EINVAL) is asked first.
        const int refused = errno;
        struct stat info {};
        const bool free = refused == EINVAL && ::lstat (to.c_str(), &info) != 0 && errno == ENOENT;
        errno = refused;
        if (! free)
            return failure (refused == EEXIST || refused == EINVAL
                                ? juce::String ("cannot write: another file took its name while the outputs went into place; it is not replaced")
                                : "cannot replace the file: " + systemError());
        if (::rename (from.c_str(), to.c_str()) != 0)
            return failure ("cannot replace the file: " + systemError());
    }
    placed = committed = true;
    Interruption::release (ticket);
    ticket = -1;
    return std::nullopt;
}

void StagedFile::restore() noexcept
{
    const auto to = nativepath::of (destination), kept = nativepath::of (setAsideAs);
    if (linked && setAsideAs != juce::File())
    {
        copyInPlace (setAsideAs, destination);
        ::unlink (kept.c_str());
    }
    else if (setAsideAs != juce::File())
        ::rename (kept.c_str(), to.c_str());
    else if (placed)
        ::unlink (to.c_str());
    setAsideAs = juce::File();
    placed = false;
}

void StagedFile::forget() noexcept
{
    if (setAsideAs != juce::File())
        ::unlink (nativepath::of (setAsideAs).c_str());
    setAsideAs = juce::File();
}

void StagedFile::discard() noexcept
{
    if (fd >= 0)
        ::close (fd);
    fd = -1;
    // By the folder itself, in case it was moved or renamed while the render ran.
    if (! committed && temporary != juce::File()
        && ::unlinkat (folder, nativepath::toBytes (temporary.getFileName()).c_str(), 0) != 0)
        ::unlink (nativepath::of (temporary).c_str());
    if (folder >= 0)
        ::close (folder);
    folder = -1;
    Interruption::release (ticket);
    ticket = -1;
}
