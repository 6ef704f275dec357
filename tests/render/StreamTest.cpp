// The renderer in pipes, on devices, FIFOs and links, and stopped by signals while it waits
// or works: the real executable, as a user runs it from a shell.
#include "RendererProcess.h"
#include "TestAudio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const juce::String kRenderer = rendererprocess::renderer();
const juce::String kSettings = "--set thr1=-30 --set thr2=-32 --set lvl1=0 --set lvl2=2 --set dry=-10 --set xo2=700";
using rendererprocess::quoted;
using rendererprocess::shell;
using testaudio::findTag;

// A stereo 32-bit float WAV written as a stream: the 58-byte header (an 18-byte format
// chunk, a fact chunk) with its sizes at the "unknown length" value, then the samples to
// the end. JUCE's reader trusts the sizes.
AudioData readStreamedWav (const juce::File& file)
{
    constexpr int kHeaderBytes = 58;
    const auto bytes = testaudio::bytesOf (file);
    AudioData audio;
    if (bytes.getSize() <= kHeaderBytes)
    {
        ADD_FAILURE() << file.getFullPathName() << " holds no audio";
        return audio;
    }
    const auto* raw = static_cast<const char*> (bytes.getData());
    EXPECT_EQ (findTag (bytes, "fact"), 38);
    EXPECT_EQ (findTag (bytes, "data"), 50);
    for (const int at : { 4, 46, 54 })
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (raw + at), 0xffffffffu) << at;
    const auto frames = (int) ((bytes.getSize() - kHeaderBytes) / 8);
    audio.samples.setSize (2, frames);
    for (int i = 0; i < frames; ++i)
        for (int channel = 0; channel < 2; ++channel)
        {
            float sample = 0.0f;
            std::memcpy (&sample, raw + kHeaderBytes + 4 * (2 * i + channel), sizeof (sample));
            audio.samples.setSample (channel, i, sample);
        }
    return audio;
}

float worstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return 1.0e9f;
    float worst = 0.0f;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return worst;
}

struct Fixture
{
    ScratchFolder folder;
    juce::File in = folder.file ("in.wav"), reference = folder.file ("reference.wav");

    explicit Fixture (double seconds = 2.0)
    {
        testaudio::writeWav (in, testaudio::makeSignal (2, 48000.0, seconds).samples, 48000.0);
        juce::String errors;
        EXPECT_EQ (shell (kRenderer + " render " + quoted (in) + " " + quoted (reference) + " " + kSettings + " > /dev/null", &errors), 0)
            << errors;
    }
};
} // namespace

TEST (Stream, PipesInAndOutRenderWhatAFileRenders)
{
    Fixture f;
    struct Pipeline
    {
        const char* name;
        juce::String command; // writes piped.wav
        bool streamed;        // piped.wav holds the renderer's own stream, sizes unknown
    };
    // A FLAC file and its render, for the FLAC read from a pipe.
    const auto flac = f.folder.file ("in.flac"), flacReference = f.folder.file ("flac-reference.wav");
    juce::String errors;
    ASSERT_EQ (shell ("ffmpeg -nostdin -v error -i " + quoted (f.in) + " -sample_fmt s32 " + quoted (flac) + " && " + kRenderer + " render "
                      + quoted (flac) + " " + quoted (flacReference) + " " + kSettings + " > /dev/null",
                      &errors),
               0)
        << errors;
    const auto piped = f.folder.file ("piped.wav");
    const Pipeline pipelines[] = {
        { "cat into stdin", "cat " + quoted (f.in) + " | " + kRenderer + " render - " + quoted (piped) + " " + kSettings, false },
        // ffmpeg writes a stream's sizes as "unknown"; it must end at the stream's end.
        { "ffmpeg into stdin", "ffmpeg -nostdin -v error -i " + quoted (f.in) + " -c:a pcm_f32le -f wav - | " + kRenderer + " render - "
                                   + quoted (piped) + " " + kSettings,
          false },
        { "FLAC into stdin", "cat " + quoted (flac) + " | " + kRenderer + " render - " + quoted (piped) + " " + kSettings, false },
        { "stdout into ffmpeg", kRenderer + " render " + quoted (f.in) + " - " + kSettings + " | ffmpeg -v error -y -f wav -i - -c:a pcm_f32le "
                                    + quoted (piped),
          false },
        { "both ends", "cat " + quoted (f.in) + " | " + kRenderer + " render - - " + kSettings + " | cat > " + quoted (piped), true },
    };
    const auto expected = testaudio::readWav (f.reference);
    for (const auto& pipeline : pipelines)
    {
        piped.deleteFile();
        ASSERT_EQ (shell (pipeline.command, &errors), 0) << pipeline.name << ": " << errors;
        const auto got = pipeline.streamed ? readStreamedWav (piped) : testaudio::readAudio (piped);
        const auto& wanted = juce::String (pipeline.name).startsWith ("FLAC") ? testaudio::readWav (flacReference) : expected;
        EXPECT_EQ (worstDifference (got.samples, wanted.samples), 0.0f) << pipeline.name;
    }

    // FLAC on the standard output: 24 bits of the same render.
    ASSERT_EQ (shell (kRenderer + " render " + quoted (f.in) + " - --format flac " + kSettings + " | ffmpeg -v error -y -f flac -i - -c:a pcm_f32le "
                      + quoted (piped) + " > /dev/null",
                      &errors),
               0)
        << errors;
    EXPECT_LE (worstDifference (testaudio::readAudio (piped).samples, expected.samples), 1.0f / (1 << 23));
}

TEST (Stream, AudioOnStandardOutputKeepsTheSummaryOffIt)
{
    Fixture f (0.5);
    const auto captured = f.folder.file ("captured.wav");
    juce::String errors;
    ASSERT_EQ (shell (kRenderer + " render " + quoted (f.in) + " - " + kSettings + " > " + quoted (captured), &errors), 0) << errors;
    EXPECT_TRUE (errors.contains ("wrote     standard output")) << errors;
    EXPECT_EQ (worstDifference (testaudio::readWav (captured).samples, testaudio::readWav (f.reference).samples), 0.0f);

    // Nothing on the standard input is named as such.
    EXPECT_EQ (shell (kRenderer + " render - - < /dev/null > /dev/null", &errors), 1);
    EXPECT_TRUE (errors.contains ("standard input")) << errors;

    // Audio is no text for a terminal (script gives the command one).
    const auto typed = f.folder.file ("typed.txt");
    EXPECT_EQ (shell ("script -qec " + (kRenderer + " render " + quoted (f.in) + " -").quoted() + " " + quoted (typed)), 1);
    EXPECT_TRUE (typed.loadFileAsString().contains ("standard output: is a terminal")) << typed.loadFileAsString();
}

TEST (Stream, DevicesFifosAndLinksAreWrittenIntoNotReplaced)
{
    Fixture f (0.5);
    const auto& folder = f.folder;

    // A symbolic link: the file it points to gets the render, the link stays a link.
    const auto target = folder.file ("target.wav"), link = folder.file ("link.wav");
    target.replaceWithText ("old");
    ASSERT_TRUE (target.createSymbolicLink (link, true));
    juce::String errors;
    ASSERT_EQ (shell (kRenderer + " render " + quoted (f.in) + " " + quoted (link) + " " + kSettings + " > /dev/null", &errors), 0) << errors;
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (worstDifference (testaudio::readWav (target).samples, testaudio::readWav (f.reference).samples), 0.0f);

    // /dev/null takes the audio and a report and stays the device it was.
    ASSERT_EQ (shell (kRenderer + " render " + quoted (f.in) + " /dev/null --report /dev/null > /dev/null", &errors), 0) << errors;
    struct stat info {};
    ASSERT_EQ (stat ("/dev/null", &info), 0);
    EXPECT_TRUE (S_ISCHR (info.st_mode));

    // A FIFO is written into as a stream, read here as it comes.
    const auto fifo = folder.file ("fifo.wav");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto drained = folder.file ("drained.wav");
    std::thread reader ([&] { shell ("cat " + quoted (fifo) + " > " + quoted (drained)); });
    EXPECT_EQ (shell (kRenderer + " render " + quoted (f.in) + " " + quoted (fifo) + " " + kSettings + " > /dev/null", &errors), 0) << errors;
    reader.join();
    EXPECT_EQ (worstDifference (readStreamedWav (drained).samples, testaudio::readWav (f.reference).samples), 0.0f);

    // A name near the system's limit: the temporary name beside it must still fit.
    const auto longName = folder.file (juce::String::repeatedString ("n", 250) + ".wav");
    EXPECT_EQ (shell (kRenderer + " render " + quoted (f.in) + " " + quoted (longName) + " > /dev/null", &errors), 0) << errors;
    EXPECT_TRUE (longName.existsAsFile());
}

TEST (Stream, SignalsAtEveryStageLeaveNothingBehind)
{
    struct Stage
    {
        const char* name;
        int signal;
        // Arguments after "render"; fifo.wav and state.fifo are FIFOs nobody writes to.
        juce::StringArray arguments;
        bool slowInput; // in.wav streamed into the standard input a little at a time
    };
    ScratchFolder folder;
    const auto in = folder.file ("in.wav"), out = folder.file ("out.wav");
    testaudio::writeWav (in, testaudio::makeSignal (2, 48000.0, 1.0).samples, 48000.0);
    ASSERT_EQ (mkfifo (folder.file ("fifo.wav").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (mkfifo (folder.file ("state.fifo").getFullPathName().toRawUTF8(), 0600), 0);
    const auto p = [&folder] (const char* name) { return folder.file (name).getFullPathName(); };

    const Stage stages[] = {
        { "Ctrl-C opening a FIFO with no writer", SIGINT, { p ("fifo.wav"), p ("out.wav") }, false },
        { "SIGTERM opening a --state FIFO", SIGTERM, { p ("in.wav"), p ("out.wav"), "--state", p ("state.fifo") }, false },
        { "SIGHUP waiting on a silent pipe", SIGHUP, { "-", p ("out.wav"), "--meters", p ("m.csv"), "--report", p ("r.json") }, true },
        { "Ctrl-C mid-render with every output", SIGINT,
          { p ("in.wav"), p ("out.wav"), "--block", "1", "--meters", p ("m.csv"), "--report", p ("r.json"), "--save-state", p ("s.state") },
          false },
        // The other signals whose default ends a process, mid-render.
        { "SIGQUIT mid-render", SIGQUIT, { p ("in.wav"), p ("out.wav"), "--block", "1", "--report", p ("r.json") }, false },
        { "SIGUSR1 mid-render", SIGUSR1, { p ("in.wav"), p ("out.wav"), "--block", "1", "--meters", p ("m.csv") }, false },
        { "SIGALRM mid-render", SIGALRM, { p ("in.wav"), p ("out.wav"), "--block", "1" }, false },
    };
    for (const auto& stage : stages)
    {
        out.replaceWithText ("an earlier render that must survive");
        const auto before = testaudio::listing (folder.get());
        rendererprocess::Launch launch;
        launch.arguments = { "render" };
        launch.arguments.addArray (stage.arguments);
        launch.timeoutSeconds = 30.0;
        std::unique_ptr<std::thread> feeder;
        const auto stdinFifo = folder.get().getSiblingFile (folder.get().getFileName() + "-stdin");
        if (stage.slowInput)
        {
            // The header, then nothing: the renderer waits for samples that do not come.
            ASSERT_EQ (mkfifo (stdinFifo.getFullPathName().toRawUTF8(), 0600), 0);
            launch.standardInput = stdinFifo;
            feeder = std::make_unique<std::thread> ([&] {
                const int fd = open (stdinFifo.getFullPathName().toRawUTF8(), O_WRONLY);
                const auto bytes = testaudio::bytesOf (in);
                [[maybe_unused]] const auto written = write (fd, bytes.getData(), 4096);
                std::this_thread::sleep_for (std::chrono::seconds (3));
                close (fd);
            });
        }
        launch.whileRunning = [&] (pid_t pid) {
            // Waiting: in open() or read(); working: its output staged under a hidden name.
            const bool working = stage.arguments.contains ("1");
            if (working)
                rendererprocess::waitFor ([&] { return testaudio::listing (folder.get()).size() > before.size(); }, 20.0);
            else
                std::this_thread::sleep_for (std::chrono::milliseconds (500));
            kill (pid, stage.signal);
        };
        const auto outcome = rendererprocess::run (launch);
        if (feeder)
            feeder->join();
        stdinFifo.deleteFile();

        EXPECT_FALSE (outcome.timedOut) << stage.name;
        EXPECT_EQ (outcome.status, 1) << stage.name << ": " << outcome.err;
        EXPECT_TRUE (outcome.err.contains ("interrupted")) << stage.name << ": " << outcome.err;
        EXPECT_EQ (out.loadFileAsString(), "an earlier render that must survive") << stage.name;
        EXPECT_EQ (testaudio::listing (folder.get()), before) << stage.name << ": " << testaudio::listing (folder.get()).joinIntoString (", ");
    }
}

// SIGKILL cannot be caught: the killed render's temporary stays, named for its process;
// the next render that writes into the folder deletes it, and leaves another live
// process's alone.
TEST (Stream, AKilledRunsTemporaryIsClearedByTheNext)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav"), out = folder.file ("out.wav");
    testaudio::writeWav (in, testaudio::makeSignal (2, 48000.0, 1.0).samples, 48000.0);
    out.replaceWithText ("an earlier render that must survive");
    const auto before = testaudio::listing (folder.get());

    rendererprocess::Launch slow;
    slow.arguments = { "render", in.getFullPathName(), out.getFullPathName(), "--block", "1" };
    slow.whileRunning = [&] (pid_t pid) {
        rendererprocess::waitFor ([&] { return testaudio::listing (folder.get()).size() > before.size(); }, 20.0);
        kill (pid, SIGKILL);
    };
    const auto killed = rendererprocess::run (slow);
    EXPECT_EQ (killed.signal, SIGKILL);
    EXPECT_EQ (out.loadFileAsString(), "an earlier render that must survive");
    const auto left = testaudio::listing (folder.get());
    ASSERT_EQ (left.size(), before.size() + 1) << left.joinIntoString (", ");

    // A live process's temporary (this test's own, named as the renderer names them) stays.
    char host[256] {};
    gethostname (host, sizeof (host) - 1);
    const auto live = folder.file (juce::String (".braidwell-") + juce::String ((int) getpid()) + "@" + juce::String (host) + "-abcdef");
    live.replaceWithText ("a render still running");

    rendererprocess::Launch next;
    next.arguments = { "render", in.getFullPathName(), folder.file ("next.wav").getFullPathName(), "--no-loudness" };
    EXPECT_EQ (rendererprocess::run (next).status, 0);
    auto expected = before;
    expected.addArray ({ live.getFileName(), "next.wav" });
    expected.sort (false);
    EXPECT_EQ (testaudio::listing (folder.get()), expected) << testaudio::listing (folder.get()).joinIntoString (", ");
}

// A closed standard input or output ("<&-", ">&-") is said to be closed at once: the
// renderer neither waits on JUCE's own descriptors that took their numbers nor writes its
// audio into them.
TEST (Stream, ClosedStandardStreamsAreRefused)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav");
    testaudio::writeWav (in, testaudio::makeSignal (2, 48000.0, 0.5).samples, 48000.0);
    const struct { const char* name; juce::StringArray arguments; bool closeIn, closeOut; const char* said; } cases[] = {
        { "audio from a closed standard input", { "render", "-", folder.file ("out.wav").getFullPathName() }, true, false,
          "standard input: is closed" },
        { "audio to a closed standard output", { "render", in.getFullPathName(), "-" }, false, true, "standard output: is closed" },
    };
    for (const auto& c : cases)
    {
        const auto before = testaudio::listing (folder.get());
        rendererprocess::Launch launch;
        launch.arguments = c.arguments;
        launch.closeStandardInput = c.closeIn;
        launch.closeStandardOutput = c.closeOut;
        launch.timeoutSeconds = 20.0;
        const auto outcome = rendererprocess::run (launch);
        EXPECT_FALSE (outcome.timedOut) << c.name;
        EXPECT_EQ (outcome.status, 1) << c.name << ": " << outcome.err;
        EXPECT_TRUE (outcome.err.contains (c.said)) << c.name << ": " << outcome.err;
        EXPECT_EQ (testaudio::listing (folder.get()), before) << c.name;
    }
}

// A regular file as the standard output: audio after other text leaves the text alone
// (the sizes are those of a stream), and the input itself is refused as the output,
// whether appended to or written over.
TEST (Stream, StandardOutputThatIsAFile)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav"), mixed = folder.file ("out.bin");
    testaudio::writeWav (in, testaudio::makeSignal (2, 48000.0, 0.5).samples, 48000.0);
    const auto inBytes = testaudio::bytesOf (in);

    // The audio of in.wav rendered to "-", with that file as the standard output.
    const auto renderInto = [&in] (const juce::File& file, rendererprocess::Launch::Into into) {
        rendererprocess::Launch launch;
        launch.arguments = { "render", in.getFullPathName(), "-" };
        launch.standardOutput = file;
        launch.into = into;
        return rendererprocess::run (launch);
    };

    for (const auto into : { rendererprocess::Launch::Into::afterItsText, rendererprocess::Launch::Into::append })
    {
        mixed.replaceWithText ("PREFIX\n", false, false, "\n");
        const auto rendered = renderInto (mixed, into);
        EXPECT_EQ (rendered.status, 0) << rendered.err;
        const auto bytes = testaudio::bytesOf (mixed);
        ASSERT_GT (bytes.getSize(), 48000u);
        EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), 11), juce::String ("PREFIX\nRIFF"))
            << "the text before the audio is kept";
    }

    for (const auto into : { rendererprocess::Launch::Into::append, rendererprocess::Launch::Into::overItsStart })
    {
        const auto outcome = renderInto (in, into);
        EXPECT_EQ (outcome.status, 2) << outcome.err;
        EXPECT_TRUE (outcome.err.contains ("is the input file")) << outcome.err;
        EXPECT_EQ (testaudio::bytesOf (in), inBytes);
    }
}

namespace
{
// A Sony Wave64 file of 32-bit float samples whose format chunk is the extensible kind,
// as ffmpeg writes one ("-c:a pcm_f32le -f w64").
juce::MemoryBlock w64ExtensibleFloat (const juce::AudioBuffer<float>& audio, int rate)
{
    const auto guid = [] (const char* tag, std::initializer_list<int> rest) {
        juce::MemoryBlock id (tag, 4);
        for (const int byte : rest)
            id.append (&byte, 1);
        return id;
    };
    const std::initializer_list<int> riffTail { 0x2e, 0x91, 0xcf, 0x11, 0xa5, 0xd6, 0x28, 0xdb, 0x04, 0xc1, 0x00, 0x00 };
    const std::initializer_list<int> waveTail { 0xf3, 0xac, 0xd3, 0x11, 0x8c, 0xd1, 0x00, 0xc0, 0x4f, 0x8e, 0xdb, 0x8a };
    juce::MemoryOutputStream format, data, file;
    const int channels = audio.getNumChannels();
    format.writeShort ((short) 0xfffe);
    format.writeShort ((short) channels);
    format.writeInt (rate);
    format.writeInt (rate * channels * 4);
    format.writeShort ((short) (channels * 4));
    format.writeShort (32);
    format.writeShort (22);
    format.writeShort (32);
    format.writeInt (channels == 2 ? 3 : 4);
    const int floatGuid[] = { 3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71 };
    for (const int byte : floatGuid)
        format.writeByte ((char) byte);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int c = 0; c < channels; ++c)
            data.writeFloat (audio.getSample (c, i));
    const auto chunk = [&] (const juce::MemoryBlock& id, const juce::MemoryOutputStream& body) {
        file.write (id.getData(), 16);
        file.writeInt64 ((juce::int64) (24 + body.getDataSize()));
        file.write (body.getData(), body.getDataSize());
        while (file.getDataSize() % 8 != 0)
            file.writeByte (0);
    };
    file.write (guid ("riff", riffTail).getData(), 16);
    file.writeInt64 ((juce::int64) (40 + 24 + format.getDataSize() + 24 + data.getDataSize()));
    file.write (guid ("wave", waveTail).getData(), 16);
    chunk (guid ("fmt ", waveTail), format);
    chunk (guid ("data", waveTail), data);
    return file.getMemoryBlock();
}
} // namespace

// A 32-bit float Wave64 with an extensible format chunk is read as float, from a file and
// from a pipe (libsndfile alone reads its samples as integers: loud noise): it renders as
// the same samples in a plain WAV do.
TEST (Stream, ExtensibleFloatWave64ReadsAsFloat)
{
    ScratchFolder folder;
    const auto signal = testaudio::makeSignal (2, 48000.0, 0.5);
    auto quiet = signal.samples;
    quiet.applyGain (0.01f);
    const auto w64 = folder.file ("in.w64"), wav = folder.file ("in.wav");
    w64.replaceWithData (w64ExtensibleFloat (quiet, 48000).getData(), w64ExtensibleFloat (quiet, 48000).getSize());
    testaudio::writeWav (wav, quiet, 48000.0);

    const auto render = [&] (const juce::String& input, const juce::File& from, const char* output) {
        rendererprocess::Launch launch;
        launch.arguments = { "render", input, folder.file (output).getFullPathName(), "--no-loudness", "--set", "thr1=-50" };
        launch.standardInput = from;
        const auto outcome = rendererprocess::run (launch);
        EXPECT_EQ (outcome.status, 0) << input << ": " << outcome.err;
        return testaudio::readAudio (folder.file (output));
    };
    const auto expected = render (wav.getFullPathName(), {}, "from-wav.wav");
    for (const auto& [name, fromPipe] : { std::pair<const char*, bool> { "file", false }, { "pipe", true } })
    {
        const auto got = fromPipe ? render ("-", w64, "from-pipe.wav") : render (w64.getFullPathName(), {}, "from-w64.wav");
        ASSERT_EQ (got.samples.getNumSamples(), expected.samples.getNumSamples()) << name;
        float worst = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < got.samples.getNumSamples(); ++i)
                worst = std::max (worst, std::abs (got.samples.getSample (c, i) - expected.samples.getSample (c, i)));
        EXPECT_EQ (worst, 0.0f) << name;
    }
}

// The outputs go into place all or none: an extra output that cannot be replaced (here a
// mount point: rename() says "busy") fails the run before the audio is replaced.
TEST (Stream, AFailedCommitReplacesNothing)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav"), out = folder.file ("keep.wav"), report = folder.file ("rep.json"),
               source = folder.file ("src.json");
    testaudio::writeWav (in, testaudio::makeSignal (2, 48000.0, 0.5).samples, 48000.0);
    out.replaceWithText ("an earlier render that must survive");
    report.replaceWithText ("{}");
    source.replaceWithText ("mounted");
    const auto command = "mount --bind '" + source.getFullPathName() + "' '" + report.getFullPathName() + "' 2>/dev/null";
    if (std::system (command.toRawUTF8()) != 0)
        GTEST_SKIP() << "cannot bind-mount a file here (not root?)";
    const auto before = testaudio::listing (folder.get());

    rendererprocess::Launch launch;
    launch.arguments = { "render", in.getFullPathName(), out.getFullPathName(), "--report", report.getFullPathName() };
    const auto outcome = rendererprocess::run (launch);
    const auto after = testaudio::listing (folder.get());
    const auto reportText = report.loadFileAsString();
    std::system (("umount '" + report.getFullPathName() + "'").toRawUTF8());

    EXPECT_EQ (outcome.status, 1) << outcome.err;
    EXPECT_TRUE (outcome.err.contains ("rep.json: cannot replace the file")) << outcome.err;
    EXPECT_EQ (out.loadFileAsString(), "an earlier render that must survive");
    EXPECT_EQ (reportText, "mounted");
    EXPECT_EQ (after, before) << "nothing left behind: " << after.joinIntoString (", ");
}

// Outputs named as the pipes they are, through real pipes: /dev/stdout for the meters or
// the audio (the summary then goes to the error stream), and bash's ">(...)" (a
// /dev/fd/N) for the report.
TEST (Stream, PipesNamedAsFilesAreWrittenInto)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav");
    testaudio::writeWav (in, testaudio::makeSignal (2, 48000.0, 0.5).samples, 48000.0);
    const auto run = [] (const juce::String& command, int& status) {
        juce::String text;
        if (auto* pipe = popen (("bash -c " + command.quoted ('\'')).toRawUTF8(), "r"))
        {
            char buffer[4096];
            for (size_t got; (got = fread (buffer, 1, sizeof buffer, pipe)) > 0;)
                text += juce::String::fromUTF8 (buffer, (int) got);
            status = pclose (pipe);
        }
        return text;
    };
    const juce::String renderer = BRAIDWELL_EXECUTABLE, input = in.getFullPathName().quoted(), out = folder.file ("out.wav").getFullPathName().quoted();
    int status = -1;

    const auto meters = run (renderer + " render " + input + " " + out + " --meters /dev/stdout", status);
    EXPECT_EQ (status, 0);
    EXPECT_TRUE (meters.startsWith ("block,out0")) << meters.substring (0, 80);

    const auto audio = run (renderer + " render " + input + " /dev/stdout 2>/dev/null | head -c 4", status);
    EXPECT_EQ (status, 0);
    EXPECT_EQ (audio, "RIFF") << "the audio, with the summary off it";

    const auto report = run (renderer + " render " + input + " " + out + " --report >(cat > " + folder.file ("r.json").getFullPathName().quoted()
                                 + ") >/dev/null; sleep 0.3",
                             status);
    EXPECT_EQ (status, 0) << report;
    EXPECT_TRUE (folder.file ("r.json").loadFileAsString().contains ("\"integrated_lufs\"")) << folder.file ("r.json").loadFileAsString().substring (0, 80);
}

TEST (Stream, NonFiniteInputIsSilencedCountedAndNamed)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav"), out = folder.file ("out.wav"), report = folder.file ("r.json");
    auto signal = testaudio::makeSignal (2, 48000.0, 1.0);
    signal.samples.setSample (0, 1000, std::numeric_limits<float>::quiet_NaN());
    signal.samples.setSample (1, 20000, std::numeric_limits<float>::infinity());
    signal.samples.setSample (0, 30000, -std::numeric_limits<float>::infinity());
    testaudio::writeWav (in, signal.samples, 48000.0);

    juce::String errors;
    ASSERT_EQ (shell (kRenderer + " render " + quoted (in) + " " + quoted (out) + " " + kSettings + " --report " + quoted (report)
                      + " > /dev/null",
                      &errors),
               0)
        << errors;
    EXPECT_TRUE (errors.contains ("warning: " + in.getFullPathName() + ": 3 samples were NaN or infinite")) << errors;
    const auto rendered = testaudio::readWav (out);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < rendered.samples.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (rendered.samples.getSample (channel, i))) << channel << " " << i;
    // Peaks and loudness over every block, the ones that held the bad samples included.
    const auto json = juce::JSON::parse (report);
    for (const auto* side : { "input", "output" })
    {
        const double truePeak = json[side]["true_peak_dbtp"], samplePeak = json[side]["sample_peak_dbfs"];
        EXPECT_LT (truePeak, 6.0) << side;
        EXPECT_GT (truePeak, -20.0) << side;
        EXPECT_GE (truePeak, samplePeak - 0.01) << side;
    }
}

TEST (Stream, OddHeadersRenderWhatTheyHold)
{
    ScratchFolder folder;
    const auto signal = testaudio::makeSignal (2, 44100.0, 0.5);
    juce::String errors;

    // A WAV whose sizes say "unknown", as a stream copied to a file leaves it: every frame
    // there is, and no more.
    testaudio::writeWav (folder.file ("known.wav"), signal.samples, 44100.0);
    auto bytes = testaudio::bytesOf (folder.file ("known.wav"));
    const auto at = findTag (bytes, "data");
    ASSERT_GT (at, 0);
    for (int i = 0; i < 4; ++i)
        bytes[(size_t) (at + 4 + i)] = (char) 0xff;
    folder.file ("unknown.wav").replaceWithData (bytes.getData(), bytes.getSize());
    for (const auto* name : { "known", "unknown" })
        ASSERT_EQ (shell (kRenderer + " render " + quoted (folder.file (juce::String (name) + ".wav")) + " "
                          + quoted (folder.file (juce::String (name) + "-out.wav")) + " " + kSettings + " > /dev/null",
                          &errors),
                   0)
            << errors;
    EXPECT_EQ (testaudio::bytesOf (folder.file ("unknown-out.wav")), testaudio::bytesOf (folder.file ("known-out.wav")));

    // 12 and 20 valid bits in 16- and 24-bit containers read as those containers: the same
    // output every time, equal to the same samples declared at full width.
    for (const auto& [valid, container] : { std::pair { 12, 16 }, std::pair { 20, 24 } })
    {
        testaudio::WavShape shape;
        shape.container = shape.bits = (juce::uint16) container;
        const auto full = testaudio::wavBytes (shape);
        shape.bits = (juce::uint16) valid;
        const auto odd = testaudio::wavBytes (shape);
        folder.file ("full.wav").replaceWithData (full.getData(), full.getSize());
        folder.file ("odd.wav").replaceWithData (odd.getData(), odd.getSize());
        for (const auto* name : { "full", "odd" })
            ASSERT_EQ (shell (kRenderer + " render " + quoted (folder.file (juce::String (name) + ".wav")) + " "
                              + quoted (folder.file (juce::String (name) + "-out.wav")) + " > /dev/null",
                              &errors),
                       0)
                << valid << " bits: " << errors;
        EXPECT_EQ (testaudio::bytesOf (folder.file ("odd-out.wav")), testaudio::bytesOf (folder.file ("full-out.wav"))) << valid;
    }
}

TEST (Stream, HelpAndListingsReportWhereTheirTextWent)
{
    juce::String errors;
    EXPECT_EQ (shell (kRenderer + " --help > /dev/null", &errors), 0);
    EXPECT_TRUE (errors.isEmpty()) << errors;
    EXPECT_EQ (shell (kRenderer + " --help | grep -q 'braidwell render IN OUT'"), 0);
    for (const auto* command : { "params", "presets", "--help" })
    {
        EXPECT_EQ (shell (kRenderer + " " + command + " > /dev/full", &errors), 1) << command;
        EXPECT_TRUE (errors.contains ("cannot write to the standard output")) << command << ": " << errors;
    }
}

TEST (Stream, AutomationPastTheEndIsNamed)
{
    Fixture f (0.5);
    const auto moves = f.folder.file ("moves.csv");
    moves.replaceWithText ("seconds,id,value\n0.1,thr1,-20\n0.7,thr1,-30\n0.9,thr2,-30\n");
    juce::String errors;
    ASSERT_EQ (shell (kRenderer + " render " + quoted (f.in) + " " + quoted (f.folder.file ("out.wav")) + " --automate " + quoted (moves)
                      + " > /dev/null",
                      &errors),
               0)
        << errors;
    EXPECT_TRUE (errors.contains ("warning: " + moves.getFullPathName() + ":3: 2 rows from 0.7 s on, after the audio's end at 0.500 s"))
        << errors;
}

// A replaced file stays the user's file: its hard links see the new audio (it is written
// over in place, all or nothing still), its owner and group stay where the user may keep
// them; and a folder moved while the render runs keeps no temporary.
TEST (Stream, ReplacedFilesKeepTheirLinksOwnerAndGroup)
{
    Fixture f (0.5);
    const auto out = f.folder.file ("out.wav"), link = f.folder.file ("link.wav");
    out.replaceWithText ("earlier");
    ASSERT_EQ (::link (out.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    if (::geteuid() == 0)
    {
        ASSERT_EQ (::chown (out.getFullPathName().toRawUTF8(), 65534, 65534), 0); // nobody's
    }
    ::chmod (out.getFullPathName().toRawUTF8(), 0640);
    struct stat before {};
    ASSERT_EQ (::stat (out.getFullPathName().toRawUTF8(), &before), 0);
    juce::String errors;
    ASSERT_EQ (shell (kRenderer + " render " + quoted (f.in) + " " + quoted (out) + " " + kSettings, &errors), 0) << errors;
    struct stat after {};
    ASSERT_EQ (::stat (out.getFullPathName().toRawUTF8(), &after), 0);
    EXPECT_EQ (after.st_ino, before.st_ino) << "written in place";
    EXPECT_EQ (after.st_nlink, 2u);
    EXPECT_EQ (testaudio::bytesOf (link), testaudio::bytesOf (f.reference));
    EXPECT_EQ (after.st_uid, before.st_uid);
    EXPECT_EQ (after.st_gid, before.st_gid);
    EXPECT_EQ (after.st_mode & 07777, 0640u);
    EXPECT_EQ (testaudio::listing (f.folder.get()).joinIntoString (","), "in.wav,link.wav,out.wav,reference.wav");

    // A render that fails after staging keeps the earlier bytes for both names.
    const auto earlier = testaudio::bytesOf (out);
    EXPECT_EQ (shell (kRenderer + " render " + quoted (f.in) + " " + quoted (out) + " --report /dev/full"), 1);
    EXPECT_EQ (testaudio::bytesOf (link), earlier);

    // The output's folder renamed while the render waits for its input.
    const auto folder = f.folder.file ("renders"), moved = f.folder.file ("moved");
    ASSERT_TRUE (folder.createDirectory());
    const auto fifo = f.folder.file ("in.fifo");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    rendererprocess::Launch launch;
    launch.arguments = { "render", fifo.getFullPathName(), folder.getChildFile ("out.wav").getFullPathName() };
    launch.whileRunning = [&] (pid_t) {
        const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY);
        const auto bytes = testaudio::bytesOf (f.in);
        [[maybe_unused]] const auto head = ::write (fd, bytes.getData(), 4096);
        EXPECT_TRUE (rendererprocess::waitFor ([&] { return ! testaudio::listing (folder).isEmpty(); }, 20.0));
        EXPECT_TRUE (folder.moveFileTo (moved));
        [[maybe_unused]] const auto rest = ::write (fd, static_cast<const char*> (bytes.getData()) + 4096, bytes.getSize() - 4096);
        ::close (fd);
    };
    const auto outcome = rendererprocess::run (launch);
    EXPECT_EQ (outcome.status, 1) << outcome.err;
    EXPECT_TRUE (outcome.err.contains ("cannot replace the file")) << outcome.err;
    EXPECT_TRUE (testaudio::listing (moved).isEmpty()) << testaudio::listing (moved).joinIntoString (", ");
}

// An unprivileged user cannot have the renderer replace what they could not write
// themselves (the folder is theirs, so a rename alone would let them).
TEST (Stream, AFileTheUserCannotWriteIsNotReplaced)
{
    if (::geteuid() != 0 || std::system ("command -v runuser > /dev/null") != 0)
        GTEST_SKIP() << "needs root to run as another user";
    Fixture f (0.5);
    const auto home = f.folder.file ("nobody");
    ASSERT_TRUE (home.createDirectory());
    const auto program = home.getChildFile ("braidwell"), in = home.getChildFile ("in.wav"), out = home.getChildFile ("out.wav");
    ASSERT_TRUE (juce::File (BRAIDWELL_EXECUTABLE).copyFileTo (program));
    ASSERT_TRUE (f.in.copyFileTo (in));
    out.replaceWithText ("read-only");
    for (const auto& file : { home, program, in, out })
        ASSERT_EQ (::chown (file.getFullPathName().toRawUTF8(), 65534, 65534), 0);
    ::chmod (f.folder.get().getFullPathName().toRawUTF8(), 0755);
    ::chmod (program.getFullPathName().toRawUTF8(), 0755);
    ::chmod (out.getFullPathName().toRawUTF8(), 0444);
    juce::String errors;
    // Where the user cannot run the renderer at all (a folder above it closed to others),
    // there is nothing to try.
    if (shell ("runuser -u nobody -- " + quoted (program) + " --help", &errors) != 0)
        GTEST_SKIP() << "nobody cannot run the renderer here: " << errors;
    EXPECT_EQ (shell ("runuser -u nobody -- " + quoted (program) + " render " + quoted (in) + " " + quoted (out), &errors), 1) << errors;
    EXPECT_TRUE (errors.contains (out.getFullPathName() + ": cannot write: Permission denied")) << errors;
    EXPECT_EQ (out.loadFileAsString(), "read-only");
    EXPECT_EQ (testaudio::listing (home).joinIntoString (","), "braidwell,in.wav,out.wav");
}

// Writers that cannot seek back mark the length they do not know: sox with the most whole
// frames that fit 0x7ffff000 bytes (WAV) or 0x7f000000 (AIFF), ffmpeg with 0xffffffff or 0.
// Such a stream is read to its end, and so is such a stream saved to a file: the render is
// the one of the same writer's output written to a file, whose header it fixed.
TEST (Stream, StreamsOfUnknownLengthFromSoxAndFfmpegReadToTheirEnd)
{
    Fixture f (1.0);
    struct Writer
    {
        const char* name;
        juce::String toFile;   // the writer's command before the output's name
        juce::String toStream; // the same, writing to its standard output
    };
    const auto in = quoted (f.in);
    const Writer writers[] = {
        { "sox, 16-bit WAV", "sox -D " + in + " -b 16", "sox -D " + in + " -b 16 -t wav -" },
        { "sox, 24-bit mono WAV", "sox -D " + in + " -b 24 -c 1", "sox -D " + in + " -b 24 -c 1 -t wav -" },
        { "sox, float WAV", "sox -D " + in + " -e float -b 32", "sox -D " + in + " -e float -b 32 -t wav -" },
        { "sox, AIFF", "sox -D " + in + " -b 16", "sox -D " + in + " -b 16 -t aiff -" },
        { "sox, 24-bit mono AIFF", "sox -D " + in + " -b 24 -c 1", "sox -D " + in + " -b 24 -c 1 -t aiff -" },
        { "ffmpeg, WAV", "ffmpeg -nostdin -v error -i " + in + " -af atempo=1.1 -y", "ffmpeg -nostdin -v error -i " + in + " -af atempo=1.1 -f wav -" },
        { "ffmpeg, AIFF", "ffmpeg -nostdin -v error -i " + in + " -af atempo=1.1 -y", "ffmpeg -nostdin -v error -i " + in + " -af atempo=1.1 -f aiff -" },
    };
    const auto written = f.folder.file ("written.wav"), saved = f.folder.file ("saved"), reference = f.folder.file ("from-file.wav");
    for (const auto& writer : writers)
    {
        const bool sox = juce::String (writer.name).startsWith ("sox");
        const auto effect = sox ? juce::String (" tempo 1.1") : juce::String();
        const auto extension = juce::String (writer.name).endsWith ("AIFF") ? ".aiff" : ".wav";
        juce::String errors;
        ASSERT_EQ (shell (writer.toFile + " " + quoted (written.withFileExtension (extension)) + effect + " 2> /dev/null && " + kRenderer
                              + " render " + quoted (written.withFileExtension (extension)) + " " + quoted (reference) + " " + kSettings,
                          &errors),
                   0)
            << writer.name << ": " << errors;
        const auto expected = testaudio::bytesOf (reference);
        for (const auto* through : { "a pipe", "a saved stream" })
        {
            const auto out = f.folder.file ("out.wav");
            const auto command = juce::String (through) == "a pipe"
                                     ? writer.toStream + effect + " 2> /dev/null | " + kRenderer + " render - " + quoted (out) + " " + kSettings
                                     : writer.toStream + effect + " 2> /dev/null | cat > " + quoted (saved) + " && " + kRenderer + " render "
                                           + quoted (saved) + " " + quoted (out) + " " + kSettings;
            EXPECT_EQ (shell (command, &errors), 0) << writer.name << " through " << through << ": " << errors;
            EXPECT_GT (expected.getSize(), 100000u);
            EXPECT_TRUE (testaudio::bytesOf (out) == expected) << writer.name << " through " << through;
            out.deleteFile();
        }
    }
}

namespace
{
// A render of the standard input with every output staged, waiting for samples that do not
// come: its temporaries are there when the signal arrives. Returns its outcome.
rendererprocess::Outcome stoppedWhileWaiting (const ScratchFolder& folder, int signal, const std::vector<int>& ignored = {})
{
    // The rest of the audio may go into a pipe whose reader has gone: a failed write here.
    std::signal (SIGPIPE, SIG_IGN);
    const auto in = folder.file ("in.wav"), stdinFifo = folder.get().getSiblingFile (folder.get().getFileName() + "-stdin");
    EXPECT_EQ (mkfifo (stdinFifo.getFullPathName().toRawUTF8(), 0600), 0);
    rendererprocess::Launch launch;
    launch.arguments = { "render", "-", folder.file ("out.wav").getFullPathName(), "--meters", folder.file ("m.csv").getFullPathName() };
    launch.standardInput = stdinFifo;
    launch.ignoredSignals = ignored;
    launch.timeoutSeconds = 30.0;
    const auto before = testaudio::listing (folder.get()).size();
    std::atomic<bool> sent { false };
    std::thread feeder ([&] {
        const int fd = open (stdinFifo.getFullPathName().toRawUTF8(), O_WRONLY);
        const auto bytes = testaudio::bytesOf (in);
        [[maybe_unused]] const auto head = write (fd, bytes.getData(), 4096);
        // The rest once the signal has come (or, ignored, gone by).
        rendererprocess::waitFor ([&] { return sent.load(); }, 20.0);
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        [[maybe_unused]] const auto rest = write (fd, static_cast<const char*> (bytes.getData()) + 4096, bytes.getSize() - 4096);
        close (fd);
    });
    launch.whileRunning = [&] (pid_t pid) {
        rendererprocess::waitFor ([&] { return testaudio::listing (folder.get()).size() >= before + 2; }, 20.0);
        kill (pid, signal);
        sent = true;
    };
    const auto outcome = rendererprocess::run (launch);
    feeder.join();
    stdinFifo.deleteFile();
    return outcome;
}
} // namespace

// Every signal whose default would end the process, caught as SIGTERM is: the temporaries
// go and every file stays. A fault's signal then ends the process by that signal, as it
// would have; the rest exit with status 1.
TEST (Stream, EveryCatchableEndingSignalLeavesNothingBehind)
{
    struct Case
    {
        const char* name;
        int signal;
        bool fault;
    };
    const Case cases[] = {
        { "SIGXCPU (a CPU limit)", SIGXCPU, false }, { "SIGPWR", SIGPWR, false },   { "SIGIO", SIGIO, false },
        { "SIGSTKFLT", SIGSTKFLT, false },           { "SIGRTMIN", SIGRTMIN, false }, { "SIGRTMIN+7", SIGRTMIN + 7, false },
        { "SIGRTMAX", SIGRTMAX, false },             { "SIGABRT", SIGABRT, true },    { "SIGBUS", SIGBUS, true },
        { "SIGSYS", SIGSYS, true },                  { "SIGTRAP", SIGTRAP, true },    { "SIGSEGV", SIGSEGV, true },
        { "SIGFPE", SIGFPE, true },                  { "SIGILL", SIGILL, true },
    };
    ScratchFolder folder;
    testaudio::writeWav (folder.file ("in.wav"), testaudio::makeSignal (2, 48000.0, 0.5).samples, 48000.0);
    const auto out = folder.file ("out.wav");
    for (const auto& c : cases)
    {
        out.replaceWithText ("an earlier render that must survive");
        const auto before = testaudio::listing (folder.get());
        const auto outcome = stoppedWhileWaiting (folder, c.signal);
        EXPECT_FALSE (outcome.timedOut) << c.name;
        if (c.fault)
        {
#if defined(__SANITIZE_ADDRESS__)
            // AddressSanitizer, the handler before, reports SIGSEGV, SIGBUS and SIGFPE and aborts.
            const bool sanitizerReports = c.signal == SIGSEGV || c.signal == SIGBUS || c.signal == SIGFPE;
#else
            const bool sanitizerReports = false;
#endif
            EXPECT_EQ (outcome.signal, sanitizerReports ? SIGABRT : c.signal) << c.name << ": " << outcome.err;
            EXPECT_TRUE (outcome.err.contains ("stopped by a fault; unfinished outputs were not written")) << c.name << ": " << outcome.err;
        }
        else
        {
            EXPECT_EQ (outcome.status, 1) << c.name << ": " << outcome.err;
            EXPECT_TRUE (outcome.err.contains ("interrupted; unfinished outputs were not written")) << c.name << ": " << outcome.err;
        }
        EXPECT_EQ (out.loadFileAsString(), "an earlier render that must survive") << c.name;
        EXPECT_EQ (testaudio::listing (folder.get()), before) << c.name << ": " << testaudio::listing (folder.get()).joinIntoString (", ");
    }

    // A signal ignored from the start (nohup's SIGHUP) stays ignored: the render goes on.
    const auto outcome = stoppedWhileWaiting (folder, SIGHUP, { SIGHUP });
    EXPECT_EQ (outcome.status, 0) << outcome.err;
    EXPECT_NE (out.loadFileAsString(), "an earlier render that must survive");
}

// Ctrl-C in a batch that replaces files: the ones finished before it are named as replaced
// or new, the ones not written as kept.
TEST (Stream, AStoppedBatchNamesWhatItReplacedAndWhatItKept)
{
    ScratchFolder folder;
    const auto outDir = folder.file ("out");
    ASSERT_TRUE (outDir.createDirectory());
    for (const auto* name : { "a.wav", "b.wav" })
        testaudio::writeWav (folder.file (name), testaudio::makeSignal (2, 48000.0, 0.3).samples, 48000.0);
    // The third input is a FIFO nobody writes to: the batch waits there.
    ASSERT_EQ (mkfifo (folder.file ("c.wav").getFullPathName().toRawUTF8(), 0600), 0);
    for (const auto* name : { "a.wav", "c.wav" })
        outDir.getChildFile (name).replaceWithText ("yesterday's");

    rendererprocess::Launch launch;
    launch.arguments = { "render", "--out-dir", outDir.getFullPathName(), "--overwrite", "--jobs", "1", folder.file ("a.wav").getFullPathName(),
                         folder.file ("b.wav").getFullPathName(), folder.file ("c.wav").getFullPathName() };
    launch.timeoutSeconds = 30.0;
    launch.whileRunning = [&] (pid_t pid) {
        EXPECT_TRUE (rendererprocess::waitFor (
            [&] { return outDir.getChildFile ("b.wav").existsAsFile() && testaudio::listing (outDir).size() == 3; }, 20.0));
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
        kill (pid, SIGINT);
    };
    const auto outcome = rendererprocess::run (launch);
    EXPECT_EQ (outcome.status, 1) << outcome.err;
    EXPECT_EQ (outcome.err, "braidwell: interrupted; unfinished outputs were not written\n"
                            "braidwell: 1 file finished before the stop and replaced the earlier one: a.wav\n"
                            "braidwell: 1 file finished before the stop, new: b.wav\n"
                            "braidwell: 1 file not written; the earlier version stays as it was: c.wav\n");
    EXPECT_EQ (outDir.getChildFile ("c.wav").loadFileAsString(), "yesterday's");
    EXPECT_NE (outDir.getChildFile ("a.wav").loadFileAsString(), "yesterday's");
    EXPECT_EQ (testaudio::listing (outDir).joinIntoString (","), "a.wav,b.wav,c.wav");
}

// WAVE_FORMAT_IEEE_FLOAT's header as the format asks: an 18-byte format chunk whose cbSize
// is 0 and a fact chunk with the frame count (unknown in a stream); PCM keeps the plain
// 44 bytes. ffmpeg and sox read each as the frames it holds.
TEST (Stream, FloatWavCarriesItsFactChunk)
{
    Fixture f (0.5);
    struct Case
    {
        const char* name;
        const char* options;
        bool stream;
        int formatBytes, dataAt;
    };
    const Case cases[] = {
        { "float file", "", false, 18, 50 },
        { "float stream", "", true, 18, 50 },
        { "24-bit file", "--bits 24", false, 16, 36 },
    };
    const auto out = f.folder.file ("out.wav");
    for (const auto& c : cases)
    {
        juce::String errors;
        const auto render = kRenderer + " render " + quoted (f.in) + (c.stream ? juce::String (" - ") : " " + quoted (out) + " ") + c.options;
        ASSERT_EQ (shell (c.stream ? render + " 2> /dev/null | cat > " + quoted (out) : render, &errors), 0) << c.name << ": " << errors;
        const auto bytes = testaudio::bytesOf (out);
        const auto* raw = static_cast<const char*> (bytes.getData());
        const auto frames = (juce::uint32) (24000);
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (raw + 16), (juce::uint32) c.formatBytes) << c.name;
        EXPECT_EQ (findTag (bytes, "data"), c.dataAt) << c.name;
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (raw + c.dataAt + 4), c.stream ? 0xffffffffu : (juce::uint32) bytes.getSize() - (juce::uint32) c.dataAt - 8)
            << c.name;
        if (c.formatBytes == 18)
        {
            EXPECT_EQ (juce::ByteOrder::littleEndianShort (raw + 36), 0) << c.name << ": cbSize";
            EXPECT_EQ (findTag (bytes, "fact"), 38) << c.name;
            EXPECT_EQ (juce::ByteOrder::littleEndianInt (raw + 42), 4u) << c.name;
            EXPECT_EQ (juce::ByteOrder::littleEndianInt (raw + 46), c.stream ? 0xffffffffu : frames) << c.name;
        }
        else
        {
            EXPECT_EQ (findTag (bytes, "fact"), -1) << c.name;
        }
        const auto counted = f.folder.file ("counted.txt");
        ASSERT_EQ (shell ("ffmpeg -nostdin -v error -i " + quoted (out) + " -f f32le - | wc -c > " + quoted (counted) + " && sox " + quoted (out)
                              + " -t f32 - | wc -c >> " + quoted (counted),
                          &errors),
                   0)
            << c.name << ": " << errors;
        const auto sizes = juce::StringArray::fromLines (counted.loadFileAsString().trim());
        EXPECT_EQ (sizes.joinIntoString (" "), juce::String (frames * 8) + " " + juce::String (frames * 8)) << c.name << ": " << errors;
    }
}

// The sweep of a killed run's temporaries deletes only names of exactly their form (the
// pid, this host, mkstemp's six characters) whose process is gone; anything else that
// merely starts like one is the user's.
TEST (Stream, TheSweepDeletesOnlyItsOwnTemporaries)
{
    ScratchFolder folder;
    const auto in = folder.file ("in.wav");
    testaudio::writeWav (in, testaudio::makeSignal (2, 48000.0, 0.2).samples, 48000.0);
    // A process that has ended, and so a pid no process has.
    const pid_t gone = fork();
    if (gone == 0)
        _exit (0);
    waitpid (gone, nullptr, 0);
    char host[256] {};
    gethostname (host, sizeof (host) - 1);
    const auto pid = juce::String ((int) gone), here = "@" + juce::String (host) + "-";
    const struct
    {
        juce::String name;
        bool swept;
    } names[] = {
        { ".braidwell-" + pid + here + "aB3xYz", true },
        { ".braidwell-" + pid + here + "my-notes.txt", false },
        { ".braidwell-" + pid + here + "aB3xYz.bak", false },
        { ".braidwell-" + pid + here + "aB3x", false },
        { ".braidwell- " + pid + here + "aB3xYz", false },
        { ".braidwell-+" + pid + here + "aB3xYz", false },
        { ".braidwell-0" + pid + here + "aB3xYz", false },
        { ".braidwell-" + pid + "@another-host-aB3xYz", false },
        { ".braidwell-kept-" + pid + here + "aB3xYz", false },
    };
    for (const auto& entry : names)
        folder.file (entry.name).replaceWithText ("someone's");
    rendererprocess::Launch launch;
    launch.arguments = { "render", in.getFullPathName(), folder.file ("out.wav").getFullPathName(), "--no-loudness" };
    ASSERT_EQ (rendererprocess::run (launch).status, 0);
    for (const auto& entry : names)
        EXPECT_EQ (folder.file (entry.name).exists(), ! entry.swept) << entry.name;
}
