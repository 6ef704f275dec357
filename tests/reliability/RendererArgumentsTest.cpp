#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
// render-arguments fuzzer). Such an argument, as a command or an assignment, must be a
// plain usage error, exit code 2.
TEST (RendererArguments, BytesThatAreNotUtf8AreAUsageError)
{
    for (const char* argument : { "hr\x80\xff\xff\xff_1=-3", "\xff", "caf\xe9" })
        EXPECT_EQ (runRenderer (argument), 2) << "argument of " << strlen (argument) << " bytes";
}

// Runs the renderer with raw arguments in the folder; its exit code, and its standard
// error in errors.
int runIn (const std::string& folder, const std::vector<std::string>& arguments, std::string& errors)
{
    const auto errorFile = folder + "/stderr";
    const pid_t pid = fork();
    if (pid == 0)
    {
        const int devNull = open ("/dev/null", O_WRONLY);
        const int err = open (errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2 (devNull, STDOUT_FILENO);
        dup2 (err, STDERR_FILENO);
        if (chdir (folder.c_str()) != 0)
            _exit (127);
        std::vector<char*> argv { const_cast<char*> (BRAIDWELL_EXECUTABLE) };
        for (const auto& argument : arguments)
            argv.push_back (const_cast<char*> (argument.c_str()));
        argv.push_back (nullptr);
        execv (argv[0], argv.data());
        _exit (127);
    }
    int status = 0;
    waitpid (pid, &status, 0);
    errors.clear();
    if (FILE* text = fopen (errorFile.c_str(), "r"))
    {
        char buffer[4096];
        for (size_t got; (got = fread (buffer, 1, sizeof buffer, text)) > 0;)
            errors.append (buffer, got);
        fclose (text);
    }
    unlink (errorFile.c_str());
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

bool exists (const std::string& path)
{
    struct stat info {};
    return stat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode);
}

// A file name is bytes: names that are not UTF-8 (Latin-1 from an old disk, a stray byte)
// are read and written as the bytes they are, and shown escaped in messages.
TEST (RendererArguments, FileNamesThatAreNotUtf8AreTheirBytes)
{
    char pattern[] = "/tmp/braidwell-names-XXXXXX";
    ASSERT_NE (mkdtemp (pattern), nullptr);
    const std::string folder = pattern;
    std::string errors;
    const std::string latin1 = "caf\xe9.wav", stray = "out-\xff\xfe.wav", report = "r\x80.json", dir = "dir-\xe9";

    ASSERT_EQ (runIn (folder, { "demo", latin1 }, errors), 0) << errors;
    EXPECT_TRUE (exists (folder + "/" + latin1));
    ASSERT_EQ (runIn (folder, { "render", latin1, stray, "--report", report }, errors), 0) << errors;
    EXPECT_TRUE (exists (folder + "/" + stray));
    EXPECT_TRUE (exists (folder + "/" + report));

    ASSERT_EQ (mkdir ((folder + "/" + dir).c_str(), 0755), 0);
    ASSERT_EQ (runIn (folder, { "render", "--out-dir", dir, latin1, stray }, errors), 0) << errors;
    EXPECT_TRUE (exists (folder + "/" + dir + "/" + latin1));
    EXPECT_TRUE (exists (folder + "/" + dir + "/" + stray));

    // The same name under a state and an output is still one file.
    EXPECT_EQ (runIn (folder, { "render", latin1, "o.wav", "--state", report, "--save-state", report }, errors), 2);
    EXPECT_NE (errors.find ("r\\x80.json: is the --state file"), std::string::npos) << errors;

    EXPECT_EQ (runIn (folder, { "render", "missing-\xe9.wav", "o.wav" }, errors), 1);
    EXPECT_NE (errors.find (folder + "/missing-\\xE9.wav: no such file"), std::string::npos) << errors;

    EXPECT_EQ (std::system (("rm -rf '" + folder + "'").c_str()), 0);
}
} // namespace
