#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Runs the real renderer with one argument of raw bytes, as a shell would pass it, and
// returns its exit code (-1 if it died of a signal).
int runRenderer (const char* argument)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        const int devNull = open ("/dev/null", O_WRONLY);
        dup2 (devNull, STDOUT_FILENO);
        dup2 (devNull, STDERR_FILENO);
        execl (BRAIDWELL_EXECUTABLE, BRAIDWELL_EXECUTABLE, argument, static_cast<char*> (nullptr));
        _exit (127);
    }
    int status = 0;
    waitpid (pid, &status, 0);
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

// juce::String::fromUTF8's length count and copy disagree on bytes that are not UTF-8, and
// it writes past the end of the new string (shown by AddressSanitizer; found by the
// render-arguments fuzzer). Such an argument must be a plain usage error, exit code 2.
TEST (RendererArguments, BytesThatAreNotUtf8AreAUsageError)
{
    for (const char* argument : { "hr\x80\xff\xff\xff_1=-3", "\xff", "caf\xe9" })
        EXPECT_EQ (runRenderer (argument), 2) << "argument of " << strlen (argument) << " bytes";
}
} // namespace
