#pragma once

#include "Failure.h"

#include <memory>
#include <optional>

// One output of a render. A regular file (or a new one) is written under a short hidden
// temporary name in its folder and renamed into place by commit(), after its data is on
// the disk; until then the target is untouched, and destroyed without a commit the
// temporary goes too. A symbolic link's target is what is replaced; the link stays.
// A device or a FIFO cannot be replaced, so it is written into as it is, and so is the
// standard output. Not thread-safe; one owner.
class StagedFile
{
public:
    // A file named on the command line; "-" is the standard output.
    explicit StagedFile (const juce::File& target);
    static std::unique_ptr<StagedFile> standardOutput();
    ~StagedFile();
    StagedFile (StagedFile&&) = delete;

    // Creates the temporary file, or opens the device or FIFO. A FIFO blocks here until
    // something reads it.
    std::optional<Failure> open();

    // Appends bytes; every write is checked.
    std::optional<Failure> write (const void* data, size_t size);
    std::optional<Failure> write (const juce::MemoryBlock& bytes) { return write (bytes.getData(), bytes.getSize()); }

    // The open descriptor, for writers that take one (libsndfile); -1 before open().
    int descriptor() const noexcept { return fd; }
    // A pipe, FIFO or socket: written front to back, never seeked.
    bool isStream() const noexcept { return stream; }

    // The name to give in messages.
    juce::String describe() const;
    const juce::File& target() const noexcept { return named; }

    // Moves the finished file into place; a device, FIFO or the standard output needs no
    // move. Fails, leaving the target as it was, if the data did not reach the disk.
    std::optional<Failure> commit();

    Failure failure (const juce::String& reason) const;

private:
    StagedFile (const juce::File& target, bool toStandardOutput);
    void discard() noexcept;

    juce::File named;
    bool toStandardOutput = false;
    juce::File destination; // named, with symbolic links followed
    juce::File temporary;   // empty when written in place
    int ticket = -1;        // Interruption's, for the temporary
    int fd = -1;
    bool stream = false;
    bool committed = false;
};
