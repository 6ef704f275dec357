#include "RendererProcess.h"

#include "TestAudio.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace rendererprocess
{
juce::String renderer() { return juce::String (BRAIDWELL_EXECUTABLE).quoted ('\''); }

juce::String quoted (const juce::File& file) { return file.getFullPathName().quoted ('\''); }

int shell (const juce::String& command, juce::String* errors)
{
    const ScratchFolder scratch;
    const auto script = scratch.file ("script.sh"), errFile = scratch.file ("stderr");
    script.replaceWithText ("set -o pipefail\n" + command + "\n", false, false, "\n");
    const int raw = std::system (("bash " + quoted (script) + " > /dev/null 2> " + quoted (errFile)).toRawUTF8());
    if (errors != nullptr)
        *errors = errFile.loadFileAsString();
    return WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
}

bool waitFor (const std::function<bool()>& condition, double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return true;
}

Outcome run (const Launch& launch)
{
    const ScratchFolder logs;
    const auto outFile = logs.file ("out"), errFile = logs.file ("err");

    std::vector<std::string> words { BRAIDWELL_EXECUTABLE };
    for (const auto& argument : launch.arguments)
        words.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);
    const auto input = launch.standardInput == juce::File() ? std::string ("/dev/null") : launch.standardInput.getFullPathName().toStdString();
    const auto outPath = outFile.getFullPathName().toStdString(), errPath = errFile.getFullPathName().toStdString();
    const auto redirectedOut = launch.standardOutput.getFullPathName().toStdString();
    const auto configHome = launch.configHome.toStdString();

    const pid_t pid = fork();
    if (pid == 0)
    {
        const int in = open (input.c_str(), O_RDONLY);
        const int out = redirectedOut.empty()                  ? open (outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                        : launch.into == Launch::Into::append ? open (redirectedOut.c_str(), O_WRONLY | O_APPEND)
                                                              : open (redirectedOut.c_str(), O_RDWR);
        if (! redirectedOut.empty() && launch.into == Launch::Into::afterItsText)
            lseek (out, 0, SEEK_END);
        const int err = open (errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2 (in, STDIN_FILENO);
        dup2 (out, STDOUT_FILENO);
        dup2 (err, STDERR_FILENO);
        // As a shell's "<&-" and ">&-" leave them.
        if (launch.closeStandardInput)
            close (STDIN_FILENO);
        if (launch.closeStandardOutput)
            close (STDOUT_FILENO);
#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
        // A sanitizer's shadow memory reserves terabytes of address space up front.
        const rlimit memory { kAddressSpaceBytes, kAddressSpaceBytes };
        setrlimit (RLIMIT_AS, &memory);
#endif
        if (launch.fileSizeLimit != RLIM_INFINITY)
        {
            // As `ulimit -f` sets it: a write past it raises SIGXFSZ, which the renderer
            // must ignore so the write fails with EFBIG, as one on a full disk fails.
            const rlimit size { launch.fileSizeLimit, launch.fileSizeLimit };
            setrlimit (RLIMIT_FSIZE, &size);
        }
        if (! configHome.empty())
            setenv ("XDG_CONFIG_HOME", configHome.c_str(), 1);
        // A crash a test asks for leaves no core file in the build folder.
        const rlimit noCore { 0, 0 };
        setrlimit (RLIMIT_CORE, &noCore);
        sigset_t none;
        sigemptyset (&none);
        sigprocmask (SIG_SETMASK, &none, nullptr);
        for (int s = 1; s < NSIG; ++s)
            signal (s, SIG_DFL);
        for (const int s : launch.ignoredSignals)
            signal (s, SIG_IGN);
        execv (argv[0], argv.data());
        _exit (127);
    }

    if (launch.whileRunning)
        launch.whileRunning (pid);

    Outcome outcome;
    int status = 0;
    const bool ended = waitFor ([&] { return waitpid (pid, &status, WNOHANG) == pid; }, launch.timeoutSeconds);
    if (! ended)
    {
        outcome.timedOut = true;
        kill (pid, SIGKILL);
        waitpid (pid, &status, 0);
    }
    outcome.status = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    outcome.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    outcome.out = outFile.loadFileAsString();
    outcome.err = errFile.loadFileAsString();
    return outcome;
}
} // namespace rendererprocess
