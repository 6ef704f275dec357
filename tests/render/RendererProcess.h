#pragma once

#include <juce_core/juce_core.h>

#include <sys/resource.h>

#include <functional>
#include <vector>

// The built renderer run as its own process, as a user runs it, with the limits a hostile
// case needs: an address-space cap that turns unbounded memory into a failure, a file-size
// cap that makes the disk "full", a time limit that turns a hang into a failure, and a
// signal sent while it runs.
namespace rendererprocess
{
// Far above a render's own needs (JUCE, libsndfile, the engine and a window painter stay
// under a few hundred megabytes of address space), far below what an unbounded read takes.
constexpr rlim_t kAddressSpaceBytes = (rlim_t) 2 << 30;

struct Launch
{
    juce::StringArray arguments;   // after the program name
    juce::File standardInput;      // /dev/null when none
    bool closeStandardInput = false, closeStandardOutput = false;
    // A file as the standard output instead of the captured text, opened as ">> file"
    // (appending), as "{ printf ...; braidwell ...; } > file" leaves it for the renderer
    // (after the text already in it, not appending), or as "1<> file" (at its start).
    enum class Into { append, afterItsText, overItsStart };
    juce::File standardOutput;
    Into into = Into::append;
    rlim_t fileSizeLimit = RLIM_INFINITY;
    juce::String configHome;       // XDG_CONFIG_HOME, where the user presets live
    // Signals the process starts with ignored, as nohup leaves SIGHUP; every other one
    // starts at its default, whatever this test process was given.
    std::vector<int> ignoredSignals;
    // Called while the process runs, with its pid; the process is then waited for.
    std::function<void (pid_t)> whileRunning;
    double timeoutSeconds = 120.0;
};

struct Outcome
{
    int status = -1;   // exit status; -1 if it did not exit
    int signal = 0;    // the signal that ended it, if any
    bool timedOut = false;
    juce::String out, err;
};

Outcome run (const Launch& launch);

// Polls the condition until it holds (true) or the seconds run out (false).
bool waitFor (const std::function<bool()>& condition, double seconds);

// The renderer's path and a file's, quoted for a shell.
juce::String renderer();
juce::String quoted (const juce::File& file);

// A bash command line run as a script, failing on any stage of a pipeline: its exit
// status, and its standard error. Its standard output goes nowhere unless it says.
int shell (const juce::String& command, juce::String* errors = nullptr);
} // namespace rendererprocess
