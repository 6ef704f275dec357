/*
 * Checks the target, fills a staged file, confirms its size and commits it; each step that fails
 * returns its Failure and skips the rest. The overloads for blocks and text pass their bytes to
 * the first one.
 */
#include "AtomicFileWriter.h"

#include "StagedFile.h"

std::optional<Failure> AtomicFileWriter::write (const juce::File& target, const void* data, size_t size)
{
    if (target.isDirectory())
        return Failure::io (target, "cannot write: is a folder");
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        return Failure::io (target, "cannot write: folder " + folder.getFullPathName() + " does not exist");

    // Deletes its file on every early return below.
    StagedFile staged (target);
    {
        // The inner scope closes the stream before the file is measured and committed.
        juce::FileOutputStream stream (staged.file());
        if (stream.failedToOpen())
            return Failure::io (target, "cannot write: " + stream.getStatus().getErrorMessage());
        if (! stream.write (data, size))
            return Failure::io (target, "cannot write: " + stream.getStatus().getErrorMessage());
        // Buffered bytes can still fail on their way out, so the status is read again after the
        // flush.
        stream.flush();
        if (stream.getStatus().failed())
            return Failure::io (target, "cannot write: " + stream.getStatus().getErrorMessage());
    }
    if (staged.file().getSize() != (juce::int64) size)
        return Failure::io (target, "cannot write: the disk took only part of the data");
    return staged.commit();
}
std::optional<Failure> AtomicFileWriter::write (const juce::File& target, const juce::MemoryBlock& bytes)
{
    return write (target, bytes.getData(), bytes.getSize());
}

std::optional<Failure> AtomicFileWriter::write (const juce::File& target, const juce::String& text)
{
    // utf8 owns the bytes during the call, and its size counts bytes: "é" is written as two.
    const auto utf8 = text.toStdString();
    return write (target, utf8.data(), utf8.size());
}
