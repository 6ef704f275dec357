#pragma once

#include <string>

// Ctrl-C, a kill or a closed terminal (SIGINT, SIGTERM, SIGHUP), a CPU limit (SIGXCPU) and
// every other signal whose default would end the process and that may be caught (SIGQUIT,
// SIGUSR1, SIGALRM, SIGPWR, SIGIO, the real-time signals, ...) ends the process at once,
// whatever it waits for: a pipe, a FIFO with no writer, a slow disk. Before it goes, every
// temporary file still registered is deleted, so no partial output is left under any name
// and every earlier file stays as it was. A stop that arrives while outputs are being
// renamed into place waits until they all are, so a render is never half committed. A
// signal ignored when the process started (nohup's SIGHUP) stays ignored.
//
// A fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS) deletes the
// temporaries too, with no wait, then ends the process as it would have: by that signal,
// through whatever handled it before (a sanitizer's report, a core dump).
class Interruption
{
public:
    // Exit status after a stop, as for any failed render.
    static constexpr int kExitStatus = 1;

    // Installs the handlers and ignores SIGPIPE and SIGXFSZ, so a reader that goes away or
    // a file-size limit is a write error with a message rather than a silent death. Call
    // once, from main().
    static void install();

    // Whether a stop has been asked for (only ever seen while outputs are committed).
    static bool requested() noexcept;

    // A temporary file to delete if the process is stopped; path is copied. Returns a
    // ticket for release(), or -1 when every slot is taken (the file then goes only by its
    // owner). Any thread.
    static int track (const char* path) noexcept;
    // Forgets a ticket from track(): the file was renamed into place or deleted.
    static void release (int ticket) noexcept;

    // Lines printed after the stop's own, saying what was already done (a batch's
    // finished files); cut at a few kilobytes. Call only while a Deferred is held.
    static void setEpilogue (const std::string& lines) noexcept;

    // Held while outputs are renamed into place, or a temporary file is created and
    // tracked: a stop waits for the last one to go.
    class Deferred
    {
    public:
        Deferred() noexcept;
        ~Deferred();
        Deferred (const Deferred&) = delete;
        Deferred& operator= (const Deferred&) = delete;
    };
};
