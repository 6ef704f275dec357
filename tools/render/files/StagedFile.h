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

    // Committing is in steps, so that several outputs go into place all or none:
    // finish() puts the data on the disk; setAside() renames the file being replaced to a
    // hidden name beside it (any target that cannot be replaced says so here, before any
    // is, and so does a name that was free when the file was opened and is taken now);
    // place() renames the finished file into place, never over a file it did not set
    // aside; then forget() drops what was set aside, or restore() puts it back (and takes
    // away a file placed where none was).
    // A device, FIFO or the standard output needs none of the renames.
    std::optional<Failure> finish();
    std::optional<Failure> setAside();
    std::optional<Failure> place();
    void restore() noexcept;
    void forget() noexcept;

    Failure failure (const juce::String& reason) const;

private:
    StagedFile (const juce::File& target, bool toStandardOutput);
    void discard() noexcept;

    juce::File named;
    bool toStandardOutput = false;
    juce::File destination; // named, with symbolic links followed
    juce::File temporary;   // empty when written in place
    juce::File setAsideAs;  // the replaced file's hidden name while committing
    bool placed = false;
    int ticket = -1;        // Interruption's, for the temporary
    int fd = -1;
    int folder = -1;        // the temporary's folder, to find it even if the folder is moved
    bool existed = false;   // the target was there when the file was opened
    bool linked = false;    // the target has other hard links
    bool stream = false;
    bool committed = false;
};
