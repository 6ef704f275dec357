// The renderer given what a careless or hostile user gives it: damaged and odd audio files,
// devices and FIFOs where files belong, a full disk, bad values and signals at every stage.
// Each case runs the real executable with limits on its memory and time and checks that it
// fails with one line naming the file and the problem, keeps the earlier output, and
// leaves no temporary file.
#include "RendererProcess.h"
#include "TestAudio.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace
{
using rendererprocess::Launch;
using rendererprocess::Outcome;
using testaudio::writeBytes;

juce::String path (const ScratchFolder& folder, const char* name) { return folder.file (name).getFullPathName(); }


// AIFF with the sound data before the header that says how to read it, and 0 bits.
juce::MemoryBlock aiffWithSoundFirstAndZeroBits()
{
    juce::MemoryOutputStream body;
    body.write ("AIFF", 4);
    body.write ("SSND", 4);
    body.writeIntBigEndian (8 + 400);
    body.writeIntBigEndian (0);
    body.writeIntBigEndian (0);
    for (int i = 0; i < 400; ++i)
        body.writeByte ((char) i);
    body.write ("COMM", 4);
    body.writeIntBigEndian (18);
    body.writeShortBigEndian (2);
    body.writeIntBigEndian (100);
    body.writeShortBigEndian (0);
    const unsigned char rate44100[10] = { 0x40, 0x0e, 0xac, 0x44, 0, 0, 0, 0, 0, 0 };
    body.write (rate44100, 10);
    juce::MemoryOutputStream file;
    file.write ("FORM", 4);
    file.writeIntBigEndian ((int) body.getDataSize());
    file << body.getMemoryBlock();
    return file.getMemoryBlock();
}

juce::MemoryBlock stateWithValue (const char* value)
{
    const juce::String xml = juce::String ("<QFMultiband><PARAM id=\"thr1\" value=\"") + value + "\"/><PARAM id=\"thr2\" value=\"-20.0\"/></QFMultiband>";
    juce::MemoryOutputStream state;
    state.writeInt (0x21324356);
    state.writeInt (xml.length() + 1);
    state << xml;
    state.writeByte (0);
    return state.getMemoryBlock();
}

// ffmpeg, from the same Debian packages the tests use, makes the FLAC files.
void makeFlac (const juce::File& wav, const juce::File& flac)
{
    const auto command = "ffmpeg -nostdin -v error -y -i " + wav.getFullPathName().quoted ('\'') + " " + flac.getFullPathName().quoted ('\'');
    ASSERT_EQ (std::system (command.toRawUTF8()), 0);
}

juce::MemoryBlock damaged (juce::MemoryBlock bytes, size_t from, size_t count)
{
    for (size_t i = from; i < from + count && i < bytes.getSize(); ++i)
        bytes[i] = (char) (bytes[i] ^ 0x5a);
    return bytes;
}

// A Unix socket bound at the file's path (left there for the run).
void bindSocket (const juce::File& file)
{
    const int s = socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy (address.sun_path, file.getFullPathName().toRawUTF8(), sizeof (address.sun_path) - 1);
    [[maybe_unused]] const int bound = bind (s, reinterpret_cast<sockaddr*> (&address), sizeof (address));
}

// A pseudo-terminal's name, as /dev/tty is to a user at a terminal (its other end stays
// open while the tests run).
juce::String openTerminal()
{
    static const int master = posix_openpt (O_RDWR | O_NOCTTY);
    grantpt (master);
    unlockpt (master);
    return juce::String (ptsname (master));
}

struct HostileCase
{
    const char* name;
    // Makes the bad input in the folder; returns the launch (arguments after the program).
    std::function<Launch (const ScratchFolder&)> arrange;
    int status;
    const char* namedFile;
    const char* reason;
};

Launch render (const ScratchFolder& f, const juce::String& input, juce::StringArray extra = {})
{
    Launch launch;
    launch.arguments = { "render", input, path (f, "out.wav") };
    launch.arguments.addArray (extra);
    return launch;
}

Launch renderWithState (const ScratchFolder& f, const char* value)
{
    writeBytes (f.file ("bad.state"), stateWithValue (value));
    return render (f, path (f, "in.wav"), { "--state", path (f, "bad.state") });
}

Launch renderWithAutomation (const ScratchFolder& f, const juce::MemoryBlock& csv)
{
    writeBytes (f.file ("moves.csv"), csv);
    return render (f, path (f, "in.wav"), { "--automate", path (f, "moves.csv") });
}

juce::MemoryBlock text (const char* t) { return juce::MemoryBlock (t, std::strlen (t)); }

const HostileCase kHostileCases[] = {
    // Damaged or odd audio.
    { "FlacCutInHalf",
      [] (const ScratchFolder& f) {
          makeFlac (f.file ("in.wav"), f.file ("whole.flac"));
          const auto bytes = testaudio::bytesOf (f.file ("whole.flac"));
          writeBytes (f.file ("cut.flac"), juce::MemoryBlock (bytes.getData(), bytes.getSize() / 2));
          return render (f, path (f, "cut.flac"));
      },
      1, "cut.flac", "truncated" },
    { "FlacWithCorruptFrames",
      [] (const ScratchFolder& f) {
          makeFlac (f.file ("in.wav"), f.file ("whole.flac"));
          const auto bytes = testaudio::bytesOf (f.file ("whole.flac"));
          writeBytes (f.file ("corrupt.flac"), damaged (bytes, bytes.getSize() / 2, 64));
          return render (f, path (f, "corrupt.flac"));
      },
      1, "corrupt.flac", "" },
    { "WavDataBeforeFormat",
      [] (const ScratchFolder& f) {
          testaudio::WavShape shape;
          shape.dataFirst = true;
          writeBytes (f.file ("reordered.wav"), testaudio::wavBytes (shape));
          return render (f, path (f, "reordered.wav"));
      },
      1, "reordered.wav", "" },
    { "AiffSoundBeforeHeaderWithZeroBits",
      [] (const ScratchFolder& f) {
          writeBytes (f.file ("odd.aiff"), aiffWithSoundFirstAndZeroBits());
          return render (f, path (f, "odd.aiff"));
      },
      1, "odd.aiff", "" },
    { "WavDataLongerThanTheFile",
      [] (const ScratchFolder& f) {
          testaudio::WavShape shape;
          shape.dataSize = 4410 * 4 * 10;
          writeBytes (f.file ("short.wav"), testaudio::wavBytes (shape));
          return render (f, path (f, "short.wav"));
      },
      1, "short.wav", "truncated" },
    { "Mp3WithNoFramesAfterItsTag",
      [] (const ScratchFolder& f) {
          // libmpg123 writes its own notes about it; the user gets one line.
          juce::MemoryOutputStream bytes;
          bytes.write ("ID3", 3);
          bytes.writeRepeatedByte (0, 5000);
          writeBytes (f.file ("empty.mp3"), bytes.getMemoryBlock());
          return render (f, path (f, "empty.mp3"));
      },
      1, "empty.mp3", "no audio it can decode" },
    { "SampleRateOf2GHz",
      [] (const ScratchFolder& f) {
          testaudio::WavShape shape;
          shape.rate = 2100000000u;
          writeBytes (f.file ("absurd.wav"), testaudio::wavBytes (shape));
          return render (f, path (f, "absurd.wav"));
      },
      1, "absurd.wav", "has a sample rate of 2100000000 Hz; the renderer takes 1 to 768000 Hz" },
    { "InputIsAnEmptyDevice", [] (const ScratchFolder& f) { return render (f, "/dev/null"); }, 1, "/dev/null", "not an audio file" },

    // Devices, pipes and oversized files where small files belong.
    { "StateFromDevZero", [] (const ScratchFolder& f) { return render (f, path (f, "in.wav"), { "--state", "/dev/zero" }); }, 1,
      "/dev/zero", "larger than 1 MB" },
    { "AutomationFromDevZero", [] (const ScratchFolder& f) { return render (f, path (f, "in.wav"), { "--automate", "/dev/zero" }); },
      1, "/dev/zero", "larger than 16 MB" },
    { "UserPresetLinkedToDevZero",
      [] (const ScratchFolder& f) {
          const auto presets = f.file ("config").getChildFile ("Quillfen Audio").getChildFile ("Braidwell").getChildFile ("Presets");
          presets.createDirectory();
          EXPECT_TRUE (juce::File ("/dev/zero").createSymbolicLink (presets.getChildFile ("Endless.bwpreset"), true));
          auto launch = render (f, path (f, "in.wav"), { "--preset", "Endless" });
          launch.configHome = f.file ("config").getFullPathName();
          return launch;
      },
      1, "Endless", "not a regular file" },

    // Values that are not numbers, and rows that are not rows.
    { "StateValueJunk", [] (const ScratchFolder& f) { return renderWithState (f, "junk"); }, 1, "bad.state", "'thr1' has the value 'junk'" },
    { "StateValueEmpty", [] (const ScratchFolder& f) { return renderWithState (f, ""); }, 1, "bad.state", "'thr1' has the value ''" },
    { "StateValueOutOfRange", [] (const ScratchFolder& f) { return renderWithState (f, "40"); }, 1, "bad.state", "outside its range" },
    { "UserPresetWithJunk",
      [] (const ScratchFolder& f) {
          const auto presets = f.file ("config").getChildFile ("Quillfen Audio").getChildFile ("Braidwell").getChildFile ("Presets");
          presets.createDirectory();
          writeBytes (presets.getChildFile ("Junk.bwpreset"), stateWithValue ("junk"));
          auto launch = render (f, path (f, "in.wav"), { "--preset", "Junk" });
          launch.configHome = f.file ("config").getFullPathName();
          return launch;
      },
      1, "Junk", "'thr1' has the value 'junk'" },
    { "AutomationFirstRowTypo", [] (const ScratchFolder& f) { return renderWithAutomation (f, text ("O,thr1,-20\n0.1,thr1,-30\n")); }, 2,
      "moves.csv:1", "'O' is not a time" },
    { "AutomationFirstRowNan", [] (const ScratchFolder& f) { return renderWithAutomation (f, text ("nan,thr1,-20\n")); }, 2,
      "moves.csv:1", "'nan' is not a time" },
    { "AutomationNulByte",
      [] (const ScratchFolder& f) {
          static const char kRows[] = "0,thr1,-20\n0.1,thr1\0,-30\n";
          return renderWithAutomation (f, juce::MemoryBlock (kRows, sizeof (kRows) - 1));
      },
      2,
      "moves.csv:2", "NUL byte" },

    // Outputs that would destroy an input, or cannot be written.
    { "OutputIsTheAutomation",
      [] (const ScratchFolder& f) {
          writeBytes (f.file ("moves.csv"), text ("0,thr1,-20\n"));
          return render (f, path (f, "in.wav"), { "--automate", path (f, "moves.csv"), "--report", path (f, "moves.csv") });
      },
      2, "moves.csv", "is the --automate file" },
    { "OutputIsTheState",
      [] (const ScratchFolder& f) {
          writeBytes (f.file ("good.state"), stateWithValue ("-20"));
          return render (f, path (f, "in.wav"), { "--state", path (f, "good.state"), "--save-state", path (f, "good.state") });
      },
      2, "good.state", "is the --state file" },
    { "ExtraOutputIsADanglingLinkToTheAudio",
      [] (const ScratchFolder& f) {
          // The report would be written where the link points: over the new audio file.
          [[maybe_unused]] const int made = symlink ("new.wav", path (f, "l.json").toRawUTF8());
          auto launch = render (f, path (f, "in.wav"), { "--report", path (f, "l.json") });
          launch.arguments.set (2, path (f, "new.wav"));
          return launch;
      },
      2, "l.json", "named for two different outputs" },
    // A loop of symbolic links is named as one, as the shell names it, and never replaced.
    { "OutputIsALoopOfLinks",
      [] (const ScratchFolder& f) {
          [[maybe_unused]] const int made = symlink ("loop.wav", path (f, "loop.wav").toRawUTF8());
          auto launch = render (f, path (f, "in.wav"));
          launch.arguments.set (2, path (f, "loop.wav"));
          return launch;
      },
      1, "loop.wav", "cannot write: Too many levels of symbolic links" },
    { "ExtraOutputIsALoopOfLinks",
      [] (const ScratchFolder& f) {
          [[maybe_unused]] const int a = symlink ("b.json", path (f, "a.json").toRawUTF8());
          [[maybe_unused]] const int b = symlink ("a.json", path (f, "b.json").toRawUTF8());
          return render (f, path (f, "in.wav"), { "--report", path (f, "a.json") });
      },
      1, "a.json", "cannot write: Too many levels of symbolic links" },
    { "OutputInAFolderThatIsALoop",
      [] (const ScratchFolder& f) {
          [[maybe_unused]] const int made = symlink ("looped", path (f, "looped").toRawUTF8());
          auto launch = render (f, path (f, "in.wav"));
          launch.arguments.set (2, path (f, "looped") + "/out.wav");
          return launch;
      },
      1, "looped/out.wav", "cannot write: Too many levels of symbolic links" },
    { "OutDirIsALoop",
      [] (const ScratchFolder& f) {
          [[maybe_unused]] const int made = symlink ("looped", path (f, "looped").toRawUTF8());
          Launch launch;
          launch.arguments = { "render", "--out-dir", path (f, "looped"), path (f, "in.wav") };
          return launch;
      },
      1, "looped", "--out-dir: Too many levels of symbolic links" },
    { "InputIsASocket",
      [] (const ScratchFolder& f) {
          bindSocket (f.file ("in.sock"));
          return render (f, path (f, "in.sock"));
      },
      1, "in.sock", "is a socket" },
    { "OutputIsASocket",
      [] (const ScratchFolder& f) {
          bindSocket (f.file ("out-socket"));
          auto launch = render (f, path (f, "in.wav"));
          launch.arguments.set (2, path (f, "out-socket"));
          return launch;
      },
      1, "out-socket", "is a socket" },
    { "OutputIsATerminal",
      [] (const ScratchFolder& f) {
          auto launch = render (f, path (f, "in.wav"));
          launch.arguments.set (2, openTerminal());
          return launch;
      },
      1, "/dev/pts/", "is a terminal" },
    { "SummaryOnAFullDevice",
      [] (const ScratchFolder& f) {
          // The summary is part of the run: out.wav is not replaced when it cannot be written.
          auto launch = render (f, path (f, "in.wav"));
          launch.standardOutput = juce::File ("/dev/full");
          return launch;
      },
      1, "standard output", "cannot write" },
    { "ExtraOutputOnAFullDevice",
      [] (const ScratchFolder& f) { return render (f, path (f, "in.wav"), { "--report", "/dev/full" }); }, 1, "/dev/full",
      "No space left" },
    { "MainOutputOnAFullDevice",
      [] (const ScratchFolder& f) {
          auto launch = render (f, path (f, "in.wav"));
          launch.arguments.set (2, "/dev/full");
          return launch;
      },
      1, "/dev/full", "No space left" },
    { "DiskFullWav",
      [] (const ScratchFolder& f) {
          auto launch = render (f, path (f, "in.wav"));
          launch.fileSizeLimit = 100000;
          return launch;
      },
      1, "out.wav", "File too large" },
    { "DiskFullFlac",
      [] (const ScratchFolder& f) {
          auto launch = render (f, path (f, "in.wav"), { "--format", "flac" });
          launch.arguments.set (2, path (f, "out.flac"));
          f.file ("out.flac").replaceWithText ("an earlier FLAC that must survive");
          launch.fileSizeLimit = 20000;
          return launch;
      },
      1, "out.flac", "" },
};

class HostileInput : public ::testing::TestWithParam<HostileCase>
{
};
} // namespace

TEST_P (HostileInput, FailsWithOneLineAndDamagesNothing)
{
    const auto& param = GetParam();
    ScratchFolder folder;
    const auto in = folder.file ("in.wav"), out = folder.file ("out.wav");
    testaudio::writeWav (in, testaudio::makeSignal (2, 44100.0, 1.0).samples, 44100.0);
    out.replaceWithText ("an earlier render that must survive");
    const auto launch = param.arrange (folder);
    const auto before = testaudio::listing (folder.get());
    std::vector<juce::MemoryBlock> bytesBefore;
    for (const auto& name : before)
        bytesBefore.push_back (folder.file (name).isDirectory() || folder.file (name).isSymbolicLink() ? juce::MemoryBlock() : testaudio::bytesOf (folder.file (name)));

    const auto outcome = rendererprocess::run (launch);

    EXPECT_FALSE (outcome.timedOut);
    EXPECT_EQ (outcome.signal, 0) << "died of a signal";
    EXPECT_EQ (outcome.status, param.status) << outcome.err;
    EXPECT_TRUE (outcome.err.startsWith ("braidwell: ")) << outcome.err;
    EXPECT_EQ (outcome.err.indexOfChar ('\n'), outcome.err.length() - 1) << "one line: " << outcome.err;
    EXPECT_TRUE (outcome.err.contains (param.namedFile)) << outcome.err;
    EXPECT_TRUE (outcome.err.contains (param.reason)) << outcome.err;
    EXPECT_FALSE (outcome.err.contains (": \n")) << "an empty reason: " << outcome.err;

    EXPECT_EQ (testaudio::listing (folder.get()), before) << "no temporary file may be left behind";
    for (int i = 0; i < before.size(); ++i)
    {
        if (bytesBefore[(size_t) i].getSize() > 0)
        {
            EXPECT_EQ (testaudio::bytesOf (folder.file (before[i])), bytesBefore[(size_t) i]) << before[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, HostileInput, ::testing::ValuesIn (kHostileCases),
                          [] (const ::testing::TestParamInfo<HostileCase>& testCase) { return std::string (testCase.param.name); });
