// Every container the renderer reads, as a file and as a stream (a pipe from another
// program): what its header declares is held against what arrives, so a copy cut short
// fails however it comes in, and headers written by streaming tools (sizes left open) read
// in full. The files come from ffmpeg, as users' files do; each render runs the real
// executable and is compared with a render of the plain WAV.
#include "RendererProcess.h"
#include "TestAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
const juce::String kRenderer = rendererprocess::renderer();
using rendererprocess::quoted;
using rendererprocess::shell;
using testaudio::findTag;
using testaudio::writeBytes;

juce::String ffmpeg (const juce::String& arguments) { return "ffmpeg -nostdin -v error -y " + arguments; }

void cutTo (const juce::File& from, const juce::File& to, double fraction)
{
    const auto bytes = testaudio::bytesOf (from);
    writeBytes (to, juce::MemoryBlock (bytes.getData(), (size_t) ((double) bytes.getSize() * fraction)));
}

struct ContainerFixture
{
    ScratchFolder folder;
    juce::File in = folder.file ("in.wav"), plain = folder.file ("plain-out.wav"), out = folder.file ("out.wav");

    ContainerFixture()
    {
        testaudio::writeWav (in, testaudio::makeSignal (2, 44100.0, 1.0).samples, 44100.0, 16);
        juce::String errors;
        EXPECT_EQ (shell (kRenderer + " render " + quoted (in) + " " + quoted (plain), &errors), 0) << errors;
    }

    // Renders source (a file, or piped in with cat) into out.wav: the status, the errors.
    int render (const juce::File& source, bool piped, juce::String& errors) const
    {
        out.replaceWithText ("an earlier render that must survive");
        const auto command = piped ? "cat " + quoted (source) + " | " + kRenderer + " render - " + quoted (out)
                                   : kRenderer + " render " + quoted (source) + " " + quoted (out);
        return shell (command, &errors);
    }

    // Renders it, file and stream, and holds the output to the plain WAV's render.
    void expectRendersInFull (const juce::File& source) const
    {
        for (const bool piped : { false, true })
        {
            juce::String errors;
            ASSERT_EQ (render (source, piped, errors), 0) << source.getFileName() << (piped ? " piped: " : ": ") << errors;
            EXPECT_EQ (testaudio::bytesOf (out), testaudio::bytesOf (plain)) << source.getFileName() << (piped ? " piped" : "");
        }
    }

    // Renders it, file and stream: a failure in one line naming it and the reason, the
    // earlier output kept.
    void expectRefused (const juce::File& source, const char* reason) const
    {
        for (const bool piped : { false, true })
        {
            juce::String errors;
            EXPECT_EQ (render (source, piped, errors), 1) << source.getFileName() << (piped ? " piped" : "");
            EXPECT_TRUE (errors.contains (piped ? "standard input" : source.getFullPathName()) && errors.contains (reason))
                << source.getFileName() << (piped ? " piped: " : ": ") << errors;
            EXPECT_EQ (errors.trim().indexOfChar ('\n'), -1) << "one line: " << errors;
            EXPECT_EQ (out.loadFileAsString(), "an earlier render that must survive");
        }
    }
};

struct Container
{
    const char* extension;
    const char* muxer; // ffmpeg's arguments for it
};

const Container kContainers[] = {
    { "wav", "-f wav" },   { "rf64", "-f wav -rf64 always" }, { "w64", "-f w64" }, { "au", "-f au" }, { "aiff", "-f aiff" },
    { "caf", "-f caf" },   { "flac", "-f flac" },
};
} // namespace

TEST (Containers, EachReadsInFullAndFailsCutShortAsAFileAndAsAStream)
{
    ContainerFixture f;
    for (const auto& container : kContainers)
    {
        SCOPED_TRACE (container.extension);
        const auto whole = f.folder.file (juce::String ("whole.") + container.extension);
        const auto cut = f.folder.file (juce::String ("cut.") + container.extension);
        ASSERT_EQ (shell (ffmpeg ("-i " + quoted (f.in) + " " + container.muxer + " " + quoted (whole))), 0);
        f.expectRendersInFull (whole);
        cutTo (whole, cut, 0.6);
        f.expectRefused (cut, "truncated");
    }
}

TEST (Containers, SizesLeftOpenByStreamingWritersReadToTheEnd)
{
    ContainerFixture f;
    // What ffmpeg writes into a pipe, saved as a file: sizes at "unknown" (AU, WAV), 0
    // (AIFF), -1 (CAF, which libsndfile alone refuses), the largest number (Wave64).
    for (const auto* format : { "wav", "w64", "au", "aiff", "caf" })
    {
        SCOPED_TRACE (format);
        const auto streamed = f.folder.file (juce::String ("streamed.") + format);
        ASSERT_EQ (shell (ffmpeg ("-i " + quoted (f.in) + " -f " + format + " - | cat > " + quoted (streamed))), 0);
        f.expectRendersInFull (streamed);
    }
    // A WAV whose data size is 0 with the audio after it, as ffmpeg reads it.
    auto bytes = testaudio::bytesOf (f.in);
    const auto data = findTag (bytes, "data");
    ASSERT_GT (data, 0);
    for (int i = 0; i < 4; ++i)
        bytes[(size_t) (data + 4 + i)] = 0;
    writeBytes (f.folder.file ("zero.wav"), bytes);
    f.expectRendersInFull (f.folder.file ("zero.wav"));
}

TEST (Containers, LongHeadersBeforeTheAudioReadFromAStream)
{
    ContainerFixture f;
    // A 1.5 MB JUNK chunk before the data, and an MP3 behind a 2.5 MB ID3 picture: far more
    // than a pipe's first reads.
    auto wav = testaudio::bytesOf (f.in);
    const auto data = findTag (wav, "data");
    juce::MemoryOutputStream padded;
    padded.write (wav.getData(), (size_t) data);
    padded.write ("JUNK", 4);
    padded.writeInt (1500000);
    padded.writeRepeatedByte (0, 1500000);
    padded.write (static_cast<const char*> (wav.getData()) + data, wav.getSize() - (size_t) data);
    auto padding = padded.getMemoryBlock();
    const auto riffSize = (juce::uint32) (padding.getSize() - 8);
    for (int i = 0; i < 4; ++i)
        padding[(size_t) (4 + i)] = (char) ((riffSize >> (8 * i)) & 0xff);
    writeBytes (f.folder.file ("junk.wav"), padding);
    f.expectRendersInFull (f.folder.file ("junk.wav"));

    const auto picture = f.folder.file ("noise.png"), mp3 = f.folder.file ("cover.mp3");
    ASSERT_EQ (shell (ffmpeg ("-f lavfi -i 'nullsrc=s=1000x900,geq=random(1)*255:random(2)*255:random(3)*255' -frames:v 1 "
                              + quoted (picture))),
               0);
    ASSERT_GT (picture.getSize(), 2000000);
    ASSERT_EQ (shell (ffmpeg ("-i " + quoted (f.in) + " -i " + quoted (picture)
                              + " -map 0 -map 1 -c:v copy -id3v2_version 3 -disposition:v attached_pic " + quoted (mp3))),
               0);
    for (const bool piped : { false, true })
    {
        juce::String errors;
        ASSERT_EQ (f.render (mp3, piped, errors), 0) << errors;
        EXPECT_TRUE (errors.isEmpty()) << "libmpg123's own notes stay off the standard error: " << errors;
        EXPECT_NEAR (testaudio::readWav (f.out).samples.getNumSamples(), 44100, 1200) << piped;
    }
}

TEST (Containers, AnMp3WithoutALengthTagReadsToItsEnd)
{
    // Without the tag in its first frame that gives its length, as many MP3s are made,
    // libsndfile guesses a length from the size and the bit rate that the frames fall
    // short of: that is no file cut short.
    ContainerFixture f;
    const auto mp3 = f.folder.file ("untagged.mp3");
    ASSERT_EQ (shell (ffmpeg ("-f lavfi -i sine=frequency=440:sample_rate=22050:duration=10 -ac 2 -c:a libmp3lame -b:a 64k -write_xing 0 "
                              + quoted (mp3))),
               0);
    // As a file: from a stream, Debian 13's libsndfile does not tell such an MP3 from its
    // first bytes at all, with or without this.
    juce::String errors;
    ASSERT_EQ (f.render (mp3, false, errors), 0) << errors;
    EXPECT_NEAR (testaudio::readWav (f.out).samples.getNumSamples(), 220500, 2500);
}

TEST (Containers, ChainedOggAndHeadersThatLieAreRefused)
{
    ContainerFixture f;
    const auto first = f.folder.file ("a.ogg"), second = f.folder.file ("b.ogg"), chain = f.folder.file ("chain.ogg");
    ASSERT_EQ (shell (ffmpeg ("-i " + quoted (f.in) + " -c:a libvorbis " + quoted (first)) + " && "
                      + ffmpeg ("-f lavfi -i sine=d=2 -ac 2 -c:a libvorbis " + quoted (second)) + " && cat " + quoted (first) + " "
                      + quoted (second) + " > " + quoted (chain)),
              0);
    f.expectRefused (chain, "holds 2 Ogg streams one after the other");
    juce::String errors;
    EXPECT_EQ (f.render (first, true, errors), 0) << "one stream alone: " << errors;

    // Sizes far beyond what comes: an AU's data size near 2 GB, an RF64's ds64 and a
    // Wave64's data chunk at 2^50 bytes.
    const auto patched = [&f] (const char* muxer, const char* name, const char* tag, int offsetFromTag, juce::uint64 value, int bytes,
                               bool bigEndian) {
        const auto file = f.folder.file (name);
        EXPECT_EQ (shell (ffmpeg ("-i " + quoted (f.in) + " " + muxer + " " + quoted (file))), 0);
        auto content = testaudio::bytesOf (file);
        const int at = findTag (content, tag);
        EXPECT_GE (at, 0) << name;
        for (int i = 0; i < bytes; ++i)
            content[(size_t) (at + offsetFromTag + (bigEndian ? bytes - 1 - i : i))] = (char) ((value >> (8 * i)) & 0xff);
        writeBytes (file, content);
        return file;
    };
    f.expectRefused (patched ("-f au", "huge.au", ".snd", 8, 0x7ffffff0, 4, true), "truncated");
    f.expectRefused (patched ("-f wav -rf64 always", "huge.rf64", "ds64", 16, (juce::uint64) 1 << 50, 8, false), "truncated");
    f.expectRefused (patched ("-f w64", "huge.w64", "data", 16, (juce::uint64) 1 << 50, 8, false), "truncated");

    // 12-bit stereo whose block align (3 bytes) cannot hold its frames: noise, were it read.
    testaudio::WavShape shape;
    shape.bits = 12;
    auto odd = testaudio::wavBytes (shape);
    odd[32] = 3;
    odd[33] = 0;
    writeBytes (f.folder.file ("odd.wav"), odd);
    f.expectRefused (f.folder.file ("odd.wav"), "block align of 3 bytes does not fit 2 channels of 12 bits");
}

TEST (Containers, FlacIntoAPipeIsAValidStream)
{
    ContainerFixture f;
    const auto streamed = f.folder.file ("streamed.flac"), file = f.folder.file ("file.flac");
    juce::String errors;
    ASSERT_EQ (shell (kRenderer + " render " + quoted (f.in) + " - --format flac | cat > " + quoted (streamed), &errors), 0) << errors;
    ASSERT_EQ (shell (kRenderer + " render " + quoted (f.in) + " " + quoted (file), &errors), 0) << errors;
    // The frames are the file's, with nothing after them; only STREAMINFO's length and
    // checksum stay "unknown", as a stream's may.
    const auto a = testaudio::bytesOf (streamed), b = testaudio::bytesOf (file);
    ASSERT_EQ (a.getSize(), b.getSize());
    constexpr size_t kFramesStart = 42;
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (a.getData()) + kFramesStart, a.getSize() - kFramesStart),
               juce::MemoryBlock (static_cast<const char*> (b.getData()) + kFramesStart, b.getSize() - kFramesStart));
    EXPECT_EQ (shell (ffmpeg ("-xerror -i " + quoted (streamed) + " -f null -"), &errors), 0) << errors;
    // And one renderer into the next.
    ASSERT_EQ (shell (kRenderer + " render " + quoted (f.in) + " - --format flac | " + kRenderer + " render - " + quoted (f.out), &errors), 0)
        << errors;
    ASSERT_EQ (shell (kRenderer + " render " + quoted (file) + " " + quoted (f.plain), &errors), 0) << errors;
    EXPECT_EQ (testaudio::bytesOf (f.out), testaudio::bytesOf (f.plain));
}
