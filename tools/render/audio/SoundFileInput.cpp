#include "SoundFileInput.h"

#include "NativePath.h"
#include "SoundFileError.h"
#include "StandardStreams.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int kMaxChannels = 2;
} // namespace

SoundFileInput::~SoundFileInput()
{
    if (file != nullptr)
        sf_close (file);
    if (fd >= 0)
        ::close (fd);
}

Failure SoundFileInput::failure (const juce::String& reason) const { return { ExitCode::io, shownName + ": " + reason }; }

std::optional<Failure> SoundFileInput::refuseChainedOgg() const
{
    if (oggPages.chainedStreams() == 0)
        return std::nullopt;
    return failure ("holds " + juce::String (oggPages.chainedStreams() + 1)
                    + " Ogg streams one after the other (chained); and the renderer would read only the first: convert it to one stream first (ffmpeg -i IN OUT.flac)");
}

std::optional<Failure> SoundFileInput::open (const juce::File& path, std::unique_ptr<AudioInput>& input)
{
    std::unique_ptr<SoundFileInput> opened (new SoundFileInput());
    opened->shownName = path.getFullPathName();
    // JUCE's test takes sockets and block devices for folders too.
    std::error_code notFolder;
    if (std::filesystem::is_directory (nativepath::of (path), notFolder))
        return opened->failure ("is a folder, not an audio file");

    struct stat info {};
    const auto native = nativepath::of (path);
    const auto name = native.c_str();
    if (::stat (name, &info) != 0)
        return opened->failure (errno == ENOENT ? juce::String ("no such file") : "cannot open: " + juce::String (std::strerror (errno)));
    if (S_ISSOCK (info.st_mode))
        return opened->failure ("is a socket, not an audio file");

    SF_INFO format {};
    if (S_ISREG (info.st_mode))
    {
        juce::FileInputStream stream (nativepath::reachable (path));
        if (stream.failedToOpen())
            return opened->failure ("cannot open: " + stream.getStatus().getErrorMessage());
        if (const auto damage = ContainerLayout::read (stream, opened->layout))
            return opened->failure (*damage);
        if (opened->layout.ogg)
        {
            std::vector<char> pages (1 << 16);
            stream.setPosition (0);
            for (int got; (got = stream.read (pages.data(), (int) pages.size())) > 0;)
                opened->oggPages.feed (pages.data(), (size_t) got);
            if (auto chained = opened->refuseChainedOgg())
                return chained;
        }
        if (opened->layout.patch)
        {
            opened->fd = ::open (name, O_RDONLY | O_CLOEXEC);
            if (opened->fd < 0)
                return opened->failure ("cannot open: " + juce::String (std::strerror (errno)));
            opened->patched = std::make_unique<PatchedFileReader> (opened->fd, stream.getTotalLength(), *opened->layout.patch);
            const standardstreams::Quiet quiet;
            opened->file = sf_open_virtual (&opened->patched->callbacks(), SFM_READ, &format, opened->patched.get());
        }
        else
        {
            const standardstreams::Quiet quiet;
            opened->file = sf_open (name, SFM_READ, &format);
        }
        if (auto problem = opened->start (format))
            return problem;
    }
    else
    {
        // A FIFO blocks here until something writes to it.
        opened->fd = ::open (name, O_RDONLY | O_CLOEXEC);
        if (opened->fd < 0)
            return opened->failure ("cannot open: " + juce::String (std::strerror (errno)));
        if (auto problem = opened->openStream())
            return problem;
    }
    input = std::move (opened);
    return std::nullopt;
}

std::optional<Failure> SoundFileInput::openStandardInput (std::unique_ptr<AudioInput>& input)
{
    std::unique_ptr<SoundFileInput> opened (new SoundFileInput());
    opened->shownName = "standard input";
    if (standardstreams::wasClosed (STDIN_FILENO))
        return opened->failure ("is closed; pipe audio into it, or name a file");
    if (::isatty (STDIN_FILENO))
        return opened->failure ("is a terminal; pipe audio into it, or name a file");
    opened->fd = ::dup (STDIN_FILENO);
    if (opened->fd < 0)
        return opened->failure ("cannot read: " + juce::String (std::strerror (errno)));
    if (auto problem = opened->openStream())
        return problem;
    input = std::move (opened);
    return std::nullopt;
}

std::optional<Failure> SoundFileInput::openStream()
{
    pipe = std::make_unique<PipeReader> (fd);
    if (const auto damage = ContainerLayout::read (pipe->headerStream(), layout))
        return failure (*damage);
    if (layout.patch)
        pipe->rewrite (layout.patch->offset, layout.patch->bytes);
    if (layout.ogg)
        pipe->follow (oggPages);
    if (layout.dataStart > 0)
        pipe->audioStartsAt (layout.dataStart);
    pipe->headerStream().setPosition (0);
    SF_INFO format {};
    {
        const standardstreams::Quiet quiet;
        file = sf_open_virtual (&pipe->callbacks(), SFM_READ, &format, pipe.get());
    }
    pipe->stopKeeping();
    return start (format);
}

std::optional<Failure> SoundFileInput::start (SF_INFO& info)
{
    if (file == nullptr)
    {
        if (pipe != nullptr && pipe->error() != 0)
            return failure ("cannot read: " + juce::String (std::strerror (pipe->error())));
        // libsndfile's reason when an MP3 has no frames it can decode blames the file type.
        auto reason = soundFileError (nullptr);
        if (reason.contains ("possibly a pipe"))
            reason = "no audio it can decode";
        return failure ("not an audio file the renderer can read (" + reason + ")");
    }
    if (info.channels < 1 || info.channels > kMaxChannels)
        return failure ("has " + juce::String (info.channels) + " channels; only mono and stereo are supported");
    if (info.samplerate < kLowestSampleRate || info.samplerate > kHighestSampleRate)
        return failure ("has a sample rate of " + juce::String (info.samplerate) + " Hz; the renderer takes "
                        + juce::String (kLowestSampleRate) + " to " + juce::String (kHighestSampleRate) + " Hz");
    channels = info.channels;
    const bool mpeg = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    noisyDecoder = mpeg;
    rate = (double) info.samplerate;
    // libsndfile takes Wave64's format tag alone.
    floatBitsInIntegers = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_W64 && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_32
                          && layout.extensibleFloat32;
    // A stream's header may have been written before its length was known; a FLAC
    // stream's sample count is exact when given. An MP3's length is libsndfile's guess from
    // the file's size and bit rate unless a tag in its first frame says it, and an MP3
    // without one (as many are) decodes to fewer frames: a length to show, not a promise.
    if (pipe == nullptr && info.frames >= 0 && info.frames != SF_COUNT_MAX)
    {
        frames = (juce::int64) info.frames;
        if (! mpeg)
            promised = frames;
    }
    else if (pipe != nullptr && layout.frames)
        promised = *layout.frames;
    return std::nullopt;
}

std::optional<Failure> SoundFileInput::read (juce::AudioBuffer<float>& block, int& framesRead)
{
    framesRead = 0;
    const auto wanted = block.getNumSamples();
    interleaved.resize ((size_t) (wanted * channels));
    int got = 0;
    std::optional<standardstreams::Quiet> quiet;
    if (noisyDecoder)
        quiet.emplace();
    if (floatBitsInIntegers)
    {
        // 32-bit integers come through unscaled: their bits are the file's floats.
        integers.resize (interleaved.size());
        got = (int) sf_readf_int (file, integers.data(), wanted);
        std::memcpy (interleaved.data(), integers.data(), (size_t) (got * channels) * sizeof (float));
    }
    else
    {
        got = (int) sf_readf_float (file, interleaved.data(), wanted);
    }
    quiet.reset();
    if (sf_error (file) != SF_ERR_NO_ERROR)
    {
        const auto of = promised ? " of the " + juce::String (*promised) + " its header promises" : juce::String();
        return failure ("damaged or truncated: decoding stopped after frame " + juce::String (position + got) + of + " ("
                        + soundFileError (file) + ")");
    }
    if (pipe != nullptr && pipe->error() != 0)
        return failure ("cannot read: " + juce::String (std::strerror (pipe->error())));
    for (int channel = 0; channel < channels; ++channel)
    {
        auto* destination = block.getWritePointer (channel);
        for (int i = 0; i < got; ++i)
            destination[i] = interleaved[(size_t) (i * channels + channel)];
    }
    position += got;
    framesRead = got;
    if (got < wanted && promised && position < *promised)
        return failure ("truncated: the header promises " + juce::String (*promised) + " frames, the "
                        + (pipe != nullptr ? "stream" : "file") + " holds " + juce::String (position));
    if (got < wanted && pipe != nullptr && layout.ogg)
    {
        // libsndfile ends with the first stream of a chain; the rest says whether one followed.
        pipe->drainUpTo (std::numeric_limits<juce::int64>::max());
        if (auto chained = refuseChainedOgg())
            return chained;
    }
    if (got < wanted && pipe != nullptr && layout.dataSize)
    {
        // The decoder has stopped; the stream must still bring what the header gave.
        const auto end = layout.dataStart + *layout.dataSize;
        if (const auto arrived = pipe->drainUpTo (end); arrived < end)
            return failure ("truncated: the header gives " + juce::String (*layout.dataSize)
                            + " bytes of audio data, the stream ended after " + juce::String (std::max<juce::int64> (0, arrived - layout.dataStart))
                            + " of them");
    }
    return std::nullopt;
}
