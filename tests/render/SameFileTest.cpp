// Outputs that would be one file or one stream, however they are named: the standard
// output and error under their other names, the standard input, a bind mount, a folder
// that does not tell upper from lower case. Each is refused before anything is written, and
// every file stays as it was. The real executable, from a shell.
#include "RendererProcess.h"
#include "TestAudio.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
using rendererprocess::quoted;
using rendererprocess::shell;

const juce::String kRenderer = rendererprocess::renderer();

// An exFAT file system in an image, through FUSE on a loop device: a folder that takes
// Take.wav and take.wav for one name, as a memory card or a USB stick does (this kernel
// may have no FAT driver of its own). Root only.
class CaseInsensitiveFolder
{
public:
    CaseInsensitiveFolder()
    {
        if (::geteuid() != 0)
        {
            why = "needs root to mount a file system";
            return;
        }
        const auto image = scratch.file ("exfat.img");
        mountPoint.createDirectory();
        juce::String errors;
        if (shell ("truncate -s 32M " + quoted (image) + " && mkfs.exfat " + quoted (image) + " > /dev/null && losetup -f --show "
                       + quoted (image) + " > " + quoted (scratch.file ("loop")),
                   &errors)
            != 0)
        {
            why = "cannot make an exFAT image on a loop device: " + errors;
            return;
        }
        loop = scratch.file ("loop").loadFileAsString().trim();
        if (shell ("mount.exfat-fuse " + loop.quoted ('\'') + " " + quoted (mountPoint), &errors) != 0)
            why = "cannot mount exFAT through FUSE: " + errors;
    }

    ~CaseInsensitiveFolder()
    {
        if (why.isEmpty())
            shell ("umount " + quoted (mountPoint));
        if (loop.isNotEmpty())
            shell ("losetup -d " + loop.quoted ('\''));
    }

    // Empty when the folder is there to use.
    juce::String why;
    ScratchFolder scratch;
    const juce::File mountPoint = scratch.file ("card");

private:
    juce::String loop;
};

struct SameFileFolder
{
    ScratchFolder scratch;
    juce::File in = scratch.file ("in.wav");

    SameFileFolder() { testaudio::writeWav (in, testaudio::makeSignal (2, 48000.0, 0.5).samples, 48000.0); }
};

// A shell command line with $B (the renderer, which may not hang), $IN (a 0.5 s WAV) and
// $DIR (its folder).
juce::String script (const SameFileFolder& f, const juce::String& command)
{
    return "b() { timeout 60 " + kRenderer + " \"$@\"; }; B=b; IN=" + quoted (f.in) + "; DIR=" + quoted (f.scratch.get()) + "; cd \"$DIR\"; " + command;
}
} // namespace

// -, /dev/stdout, /dev/fd/1, the file the standard output is, and the standard error that
// is the standard output (2>&1): one stream, which can take one output. So is the standard
// input's file, which holds the audio being read.
TEST (SameFile, OneStreamTakesOneOutputAndNeverTheInput)
{
    struct Case
    {
        const char* name;
        const char* command;
        const char* said; // in the error stream, or in err.txt where that is the stream
    };
    const Case cases[] = {
        { "meters as /dev/stdout with the audio on -", "$B render \"$IN\" - --meters /dev/stdout > out.wav 2> err.txt",
          "/dev/stdout: is the standard output, which takes the audio" },
        { "a report as /dev/fd/1 into a pipe", "$B render \"$IN\" - --report /dev/fd/1 2> err.txt | cat > out.wav",
          "/dev/fd/1: is the standard output, which takes the audio" },
        { "meters as the file the standard output is", "$B render \"$IN\" - --meters out.wav > out.wav 2> err.txt",
          "out.wav: is the standard output, which takes the audio" },
        { "two outputs named for one pipe", "$B render \"$IN\" new.wav --meters /dev/stdout --report /dev/fd/1 2> err.txt | cat > out.wav",
          "/dev/fd/1: named for two different outputs" },
        { "the summary's error stream on the audio", "$B render \"$IN\" - > out.wav 2>&1; cp out.wav err.txt",
          "standard output: is the standard error, which takes the renderer's messages" },
        { "meters on the error stream", "$B render \"$IN\" new.wav --meters /dev/stderr 2> err.txt",
          "/dev/stderr: is the standard error, which takes the renderer's messages" },
        { "the standard input's file as the output", "$B render - keep.wav < keep.wav 2> err.txt",
          "keep.wav: is the standard input, which holds the audio read" },
        { "/dev/stdin as the output", "$B render - /dev/stdin < keep.wav 2> err.txt", "/dev/stdin: is the standard input" },
        { "the standard output on the standard input's file", "$B render - - < keep.wav 1<> keep.wav 2> err.txt",
          "standard output: is the standard input" },
        { "the standard input's pipe as the output", "cat keep.wav | $B render - /dev/stdin 2> err.txt",
          "/dev/stdin: is the standard input" },
    };
    for (const auto& c : cases)
    {
        SameFileFolder f;
        const auto keep = f.scratch.file ("keep.wav");
        ASSERT_TRUE (f.in.copyFileTo (keep));
        const auto before = testaudio::bytesOf (keep);
        shell (script (f, c.command));
        const auto said = f.scratch.file ("err.txt").loadFileAsString();
        EXPECT_TRUE (said.startsWith ("braidwell: ") && said.contains (c.said)) << c.name << ": " << said;
        EXPECT_EQ (said.indexOfChar ('\n'), said.length() - 1) << c.name << ": one line, nothing else: " << said;
        EXPECT_EQ (testaudio::bytesOf (keep), before) << c.name;
        const auto out = f.scratch.file ("out.wav");
        EXPECT_FALSE (out.exists() && testaudio::findTag (testaudio::bytesOf (out), "RIFF") >= 0) << c.name << ": audio was written";
        EXPECT_FALSE (f.scratch.file ("new.wav").exists()) << c.name;
        EXPECT_EQ (testaudio::listing (f.scratch.get()).joinIntoString (","), out.exists() ? "err.txt,in.wav,keep.wav,out.wav" : "err.txt,in.wav,keep.wav")
            << c.name;
    }

    // A side output on the standard output sends the summary to the error stream, as audio there does.
    SameFileFolder f;
    juce::String errors;
    ASSERT_EQ (shell (script (f, "$B render \"$IN\" new.wav --meters /dev/stdout | cat > m.csv"), &errors), 0) << errors;
    const auto csv = f.scratch.file ("m.csv").loadFileAsString();
    EXPECT_TRUE (csv.startsWith ("block,out0")) << csv.substring (0, 80);
    EXPECT_FALSE (csv.contains ("wrote")) << "the summary went into the CSV";
    EXPECT_TRUE (errors.contains ("wrote     " + f.scratch.file ("new.wav").getFullPathName())) << errors;
}

// Two names for one new file: through a bind mount of the folder, and in a folder that does
// not tell upper from lower case (for an existing file there, FUSE gives each name an inode
// of its own). Refused before anything is written, in one render and in a batch.
TEST (SameFile, TwoNamesOfOneFileToBeAreOneOutput)
{
    SameFileFolder f;
    const auto real = f.scratch.file ("real"), alias = f.scratch.file ("alias");
    ASSERT_TRUE (real.createDirectory() && alias.createDirectory());
    if (shell ("mount --bind " + quoted (real) + " " + quoted (alias)) != 0)
        GTEST_SKIP() << "cannot bind-mount a folder here (not root?)";
    struct Unmount
    {
        juce::File folder;
        ~Unmount() { shell ("umount " + quoted (folder)); }
    } unmount { alias };
    const CaseInsensitiveFolder card;
    if (card.why.isNotEmpty())
        GTEST_SKIP() << card.why;
    const auto folder = card.mountPoint;
    const auto takeA = f.scratch.file ("A").getChildFile ("Take.wav"), takeB = f.scratch.file ("B").getChildFile ("take.wav");
    ASSERT_TRUE (takeA.getParentDirectory().createDirectory() && takeB.getParentDirectory().createDirectory());
    ASSERT_TRUE (f.in.copyFileTo (takeA) && f.in.copyFileTo (takeB));

    struct Case
    {
        const char* name;
        juce::StringArray arguments;
        const char* existing; // a file in the card's folder before the run, or null
        juce::String said;
    };
    const auto in = f.in.getFullPathName();
    const Case cases[] = {
        { "a new file through a bind mount", { "render", in, real.getChildFile ("o.wav").getFullPathName(), "--meters", alias.getChildFile ("o.wav").getFullPathName() },
          nullptr, "alias/o.wav: named for two different outputs" },
        { "a new file in two cases", { "render", in, folder.getChildFile ("Take.wav").getFullPathName(), "--meters", folder.getChildFile ("take.wav").getFullPathName() },
          nullptr, "take.wav: named for two different outputs (its folder does not tell upper from lower case)" },
        { "an existing file in two cases", { "render", in, folder.getChildFile ("Take.wav").getFullPathName(), "--report", folder.getChildFile ("TAKE.wav").getFullPathName() },
          "Take.wav", "TAKE.wav: named for two different outputs (its folder does not tell upper from lower case)" },
        { "the input in another case", { "render", folder.getChildFile ("Take.wav").getFullPathName(), folder.getChildFile ("take.wav").getFullPathName() },
          "Take.wav", "take.wav: is the input file; it would be overwritten (its folder does not tell upper from lower case)" },
        { "a batch of two takes", { "render", "--out-dir", folder.getFullPathName(), takeA.getFullPathName(), takeB.getFullPathName() },
          nullptr, "A/Take.wav and " + takeB.getFullPathName() + " would both be written to " + folder.getChildFile ("take.wav").getFullPathName() },
        { "a batch of two takes over one", { "render", "--overwrite", "--out-dir", folder.getFullPathName(), takeA.getFullPathName(), takeB.getFullPathName() },
          "Take.wav", "would both be written to" },
    };
    for (const auto& c : cases)
    {
        for (const auto& existing : testaudio::listing (folder))
            folder.getChildFile (existing).deleteFile();
        if (c.existing != nullptr)
        {
            ASSERT_TRUE (f.in.copyFileTo (folder.getChildFile (c.existing))) << c.name;
        }
        const auto before = testaudio::listing (folder);
        rendererprocess::Launch launch;
        launch.arguments = c.arguments;
        const auto outcome = rendererprocess::run (launch);
        EXPECT_EQ (outcome.status, 2) << c.name << ": " << outcome.err << outcome.out;
        EXPECT_TRUE (outcome.err.contains (c.said)) << c.name << ": " << outcome.err;
        EXPECT_EQ (testaudio::listing (folder), before) << c.name;
        EXPECT_TRUE (testaudio::listing (real).isEmpty()) << c.name;
        if (c.existing != nullptr)
        {
            EXPECT_EQ (testaudio::bytesOf (folder.getChildFile (c.existing)), testaudio::bytesOf (f.in)) << c.name;
        }
    }
}

// A new output whose name another program takes while the render runs (a second render
// into the same folder) is not replaced: the render fails and the other file stays.
TEST (SameFile, ANameTakenWhileTheRenderRunsIsNotReplaced)
{
    SameFileFolder f;
    const auto fifo = f.scratch.file ("in.fifo"), out = f.scratch.file ("out.wav");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    rendererprocess::Launch launch;
    launch.arguments = { "render", fifo.getFullPathName(), out.getFullPathName() };
    launch.whileRunning = [&] (pid_t) {
        const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY);
        const auto bytes = testaudio::bytesOf (f.in);
        [[maybe_unused]] const auto head = ::write (fd, bytes.getData(), 4096);
        EXPECT_TRUE (rendererprocess::waitFor ([&] { return testaudio::listing (f.scratch.get()).size() > 2; }, 20.0));
        out.replaceWithText ("another program's");
        [[maybe_unused]] const auto rest = ::write (fd, static_cast<const char*> (bytes.getData()) + 4096, bytes.getSize() - 4096);
        ::close (fd);
    };
    const auto outcome = rendererprocess::run (launch);
    EXPECT_EQ (outcome.status, 1) << outcome.err;
    EXPECT_TRUE (outcome.err.contains ("out.wav: cannot write: a file of that name appeared while the render ran")) << outcome.err;
    EXPECT_EQ (out.loadFileAsString(), "another program's");
    EXPECT_EQ (testaudio::listing (f.scratch.get()).joinIntoString (","), "in.fifo,in.wav,out.wav");
}
