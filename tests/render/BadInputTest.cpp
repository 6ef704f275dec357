#include "TestAudio.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace
{
struct Run
{
    int status = -1;
    juce::String errors;
};

// Runs the built executable through the shell, as a user would.
Run runBraidwell (const ScratchFolder& folder, const juce::StringArray& arguments)
{
    const auto errorFile = folder.get().getSiblingFile (folder.get().getFileName() + "-stderr.txt");
    juce::String command (juce::String (BRAIDWELL_EXECUTABLE).quoted ('\''));
    for (const auto& argument : arguments)
        command << " " << argument.quoted ('\'');
    command << " > /dev/null 2> " << errorFile.getFullPathName().quoted ('\'');

    Run run;
    const int raw = std::system (command.toRawUTF8());
    run.status = WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
    run.errors = errorFile.loadFileAsString();
    errorFile.deleteFile();
    return run;
}


struct BadInputCase
{
    const char* name;
    // Prepares the bad file in the folder and returns the arguments after the program name.
    std::function<juce::StringArray (const ScratchFolder&)> arrange;
    int status;
    const char* namedFile; // the file the message must name
    const char* reason;
};

juce::String path (const ScratchFolder& folder, const char* name)
{
    return folder.file (name).getFullPathName();
}

// A render with --automate moves.csv holding the text (no file for nullptr).
juce::StringArray automate (const ScratchFolder& folder, const char* csv)
{
    if (csv != nullptr)
        folder.file ("moves.csv").replaceWithText (csv);
    return { "render", path (folder, "in.wav"), path (folder, "out.wav"), "--automate", path (folder, "moves.csv") };
}

const BadInputCase kCases[] = {
    { "MissingInput", [] (const ScratchFolder& f) { return juce::StringArray { "render", path (f, "absent.wav"), path (f, "out.wav") }; },
      1, "absent.wav", "no such file" },
    { "NonAudioInput",
      [] (const ScratchFolder& f) {
          f.file ("notes.wav").replaceWithText ("these are not the samples you are looking for\n");
          return juce::StringArray { "render", path (f, "notes.wav"), path (f, "out.wav") };
      },
      1, "notes.wav", "not an audio file the renderer can read" },
    { "TruncatedWav",
      [] (const ScratchFolder& f) {
          auto bytes = testaudio::bytesOf (f.file ("in.wav"));
          f.file ("cut.wav").replaceWithData (bytes.getData(), bytes.getSize() - 1000);
          return juce::StringArray { "render", path (f, "cut.wav"), path (f, "out.wav") };
      },
      1, "cut.wav", "truncated" },
    { "ThreeChannelInput",
      [] (const ScratchFolder& f) {
          testaudio::writeWav (f.file ("surround.wav"), juce::AudioBuffer<float> (3, 100), 48000.0);
          return juce::StringArray { "render", path (f, "surround.wav"), path (f, "out.wav") };
      },
      1, "surround.wav", "3 channels" },
    { "OutputFolderIsAFile",
      [] (const ScratchFolder& f) {
          f.file ("plain.txt").replaceWithText ("x");
          return juce::StringArray { "render", path (f, "in.wav"), path (f, "plain.txt") + "/out.wav" };
      },
      1, "plain.txt/out.wav", "not a folder" },
    { "OutputFolderMissing",
      [] (const ScratchFolder& f) { return juce::StringArray { "render", path (f, "in.wav"), path (f, "gone") + "/out.wav" }; },
      1, "gone/out.wav", "does not exist" },
    { "StateWithWrongHeader",
      [] (const ScratchFolder& f) {
          f.file ("bad.state").replaceWithText ("<QFMultiband/>");
          return juce::StringArray { "render", path (f, "in.wav"), path (f, "out.wav"), "--state", path (f, "bad.state") };
      },
      1, "bad.state", "wrong header" },
    { "StateWithBrokenXml",
      [] (const ScratchFolder& f) {
          juce::MemoryOutputStream state;
          const juce::String xml ("<QFMultiband><PARAM id=\"thr1\"");
          state.writeInt (0x21324356);
          state.writeInt (xml.length() + 1);
          state << xml;
          state.writeByte (0);
          f.file ("broken.state").replaceWithData (state.getData(), state.getDataSize());
          return juce::StringArray { "render", path (f, "in.wav"), path (f, "out.wav"), "--state", path (f, "broken.state") };
      },
      1, "broken.state", "damaged" },
    { "OutputIsTheInput", [] (const ScratchFolder& f) { return juce::StringArray { "render", path (f, "in.wav"), path (f, "in.wav") }; },
      2, "in.wav", "is the input file" },
    { "OutputIsTheInputSpelledDifferently",
      [] (const ScratchFolder& f) {
          EXPECT_TRUE (f.file ("in.wav").createSymbolicLink (f.file ("link.wav"), false));
          return juce::StringArray { "render", path (f, "in.wav"), f.get().getFullPathName() + "/./link.wav" };
      },
      2, "link.wav", "is the input file" },
    { "MeterFileIsTheInput",
      [] (const ScratchFolder& f) { return juce::StringArray { "render", path (f, "in.wav"), path (f, "out.wav"), "--meters", path (f, "in.wav") }; },
      2, "in.wav", "is the input file" },
    { "UnknownParameter",
      [] (const ScratchFolder& f) { return juce::StringArray { "render", path (f, "in.wav"), path (f, "out.wav"), "--set", "gain=3" }; },
      2, "gain=3", "unknown parameter" },
    { "AutomationFileMissing", [] (const ScratchFolder& f) { return automate (f, nullptr); }, 1, "moves.csv", "no such automation file" },
    { "AutomationUnknownParameter", [] (const ScratchFolder& f) { return automate (f, "seconds,id,value\n0.1,thr1,-20\n0.2,gain,3\n"); },
      2, "moves.csv:3", "unknown parameter 'gain'" },
    { "AutomationValueOutOfRange", [] (const ScratchFolder& f) { return automate (f, "0,thr1,-20\n0.5,thr2,-90\n"); }, 2,
      "moves.csv:2", "out of range" },
    { "AutomationChoiceUnknown", [] (const ScratchFolder& f) { return automate (f, "0.5,byp2,Maybe\n"); }, 2, "moves.csv:1",
      "takes one of Active, Bypass" },
    { "AutomationTimeUnparsable", [] (const ScratchFolder& f) { return automate (f, "seconds,id,value\n0.1,thr1,-20\n1s,thr1,-30\n"); },
      2, "moves.csv:3", "not a time in seconds" },
    { "AutomationTimeGoesBackwards", [] (const ScratchFolder& f) { return automate (f, "0.2,thr1,-20\n0.1,thr1,-30\n"); }, 2,
      "moves.csv:2", "goes backwards" },
    { "FormatContradictsTheName",
      [] (const ScratchFolder& f) { return juce::StringArray { "render", path (f, "in.wav"), path (f, "out.wav"), "--format", "flac" }; },
      2, "out.wav", "named for another format" },
    { "ReportIsTheInput",
      [] (const ScratchFolder& f) { return juce::StringArray { "render", path (f, "in.wav"), path (f, "out.wav"), "--report", path (f, "in.wav") }; },
      2, "in.wav", "is the input file" },
    { "PlotFolderMissing",
      [] (const ScratchFolder& f) {
          return juce::StringArray { "render", path (f, "in.wav"), path (f, "out.wav"), "--plot", path (f, "gone") + "/plot.png" };
      },
      1, "gone/plot.png", "does not exist" },
    { "OutDirMissing", [] (const ScratchFolder& f) { return juce::StringArray { "render", "--out-dir", path (f, "gone"), path (f, "in.wav") }; },
      1, "gone", "no such folder" },
    { "OutDirTwoInputsOneName",
      [] (const ScratchFolder& f) {
          return juce::StringArray { "render", "--out-dir", f.get().getFullPathName(), path (f, "in.wav"), path (f, "sub/in.flac") };
      },
      2, "in.flac", "would both be written" },
    { "OutDirWithReport",
      [] (const ScratchFolder& f) {
          return juce::StringArray { "render", "--out-dir", f.get().getFullPathName(), "--report", path (f, "r.json"), path (f, "in.wav") };
      },
      2, "--report", "cannot be used with --out-dir" },
    { "OutDirBadSetting",
      [] (const ScratchFolder& f) {
          return juce::StringArray { "render", "--out-dir", f.get().getFullPathName(), "--set", "thr1=5", path (f, "in.wav") };
      },
      2, "thr1=5", "out of range" },
};

class BadInput : public ::testing::TestWithParam<BadInputCase>
{
};
} // namespace

TEST_P (BadInput, FailsWithOneLineAndDamagesNothing)
{
    const auto& param = GetParam();
    ScratchFolder folder;
    const auto in = folder.file ("in.wav"), out = folder.file ("out.wav");
    testaudio::writeWav (in, testaudio::makeSignal (2, 44100.0, 0.2).samples, 44100.0);
    out.replaceWithText ("an earlier render that must survive");
    const auto arguments = param.arrange (folder);

    const auto inBefore = testaudio::bytesOf (in);
    const auto outBefore = testaudio::bytesOf (out);
    const auto filesBefore = testaudio::listing (folder.get());

    const auto run = runBraidwell (folder, arguments);

    EXPECT_EQ (run.status, param.status) << run.errors;
    EXPECT_TRUE (run.errors.startsWith ("braidwell: ")) << run.errors;
    EXPECT_EQ (run.errors.indexOfChar ('\n'), run.errors.length() - 1) << "one line: " << run.errors;
    EXPECT_TRUE (run.errors.contains (param.namedFile)) << run.errors;
    EXPECT_TRUE (run.errors.contains (param.reason)) << run.errors;

    EXPECT_EQ (testaudio::bytesOf (in), inBefore);
    EXPECT_EQ (testaudio::bytesOf (out), outBefore);
    EXPECT_EQ (testaudio::listing (folder.get()), filesBefore) << "no temporary file may be left behind";
}

INSTANTIATE_TEST_SUITE_P (Cases, BadInput, ::testing::ValuesIn (kCases),
                          [] (const ::testing::TestParamInfo<BadInputCase>& testCase) { return std::string (testCase.param.name); });

TEST (BadInput, NoArgumentsPrintsUsageAndExitsTwo)
{
    ScratchFolder folder;
    const auto run = runBraidwell (folder, {});
    EXPECT_EQ (run.status, 2);
    EXPECT_TRUE (run.errors.contains ("braidwell render IN OUT")) << run.errors;
}

TEST (BadInput, InterruptedRenderLeavesNoOutputAndNoTemporaryFile)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav"), out = folder.file ("out.wav");
    testaudio::writeWav (in, testaudio::makeSignal (2, 48000.0, 20.0).samples, 48000.0);
    const auto filesBefore = testaudio::listing (folder.get());

    // One sample per block makes the render long enough to be caught half way.
    const pid_t pid = fork();
    if (pid == 0)
    {
        const int devNull = open ("/dev/null", O_WRONLY);
        dup2 (devNull, STDOUT_FILENO);
        dup2 (devNull, STDERR_FILENO);
        execl (BRAIDWELL_EXECUTABLE, BRAIDWELL_EXECUTABLE, "render", in.getFullPathName().toRawUTF8(), out.getFullPathName().toRawUTF8(),
               "--block", "1", static_cast<char*> (nullptr));
        _exit (127);
    }
    // Waits until the output is being written under its temporary name.
    bool writing = false;
    for (int wait = 0; wait < 3000 && ! writing; ++wait)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
        writing = testaudio::listing (folder.get()).size() > filesBefore.size();
    }
    ASSERT_TRUE (writing);
    kill (pid, SIGINT);
    int status = 0;
    waitpid (pid, &status, 0);

    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 1) << status;
    EXPECT_FALSE (out.exists());
    EXPECT_EQ (testaudio::listing (folder.get()), filesBefore);
}
