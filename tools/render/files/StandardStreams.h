#pragma once

// JUCE opens descriptors of its own as it starts (a socket pair for its messages). Were
// standard input, output or error closed (`<&-`, `>&-`), one of those would take its
// number, and the renderer would read or write JUCE's socket as its audio. Each closed one
// is opened on /dev/null before anything else opens a descriptor, and remembered: audio
// from or to a closed stream is an error, not silence.
namespace standardstreams
{
// Call first in main().
void openClosedOnes() noexcept;

// Whether descriptor 0, 1 or 2 was closed when the process started.
bool wasClosed (int fd) noexcept;

// The standard error as it was at the start, for messages that must get through while a
// Quiet is in place (a signal handler's).
int error() noexcept;

// While one lives, the standard error goes nowhere: libmpg123, inside libsndfile, writes
// its own notes there ("Note: Trying to resync...") and cannot be told not to.
class Quiet
{
public:
    Quiet() noexcept;
    ~Quiet();
    Quiet (const Quiet&) = delete;
    Quiet& operator= (const Quiet&) = delete;
};
} // namespace standardstreams
