#include "SoundFileInput.h"

#include "ContainerIntegrity.h"
#include "SoundFileError.h"
#include "StandardStreams.h"
#include "W64Header.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int kMaxChannels = 2;
// Enough of a file's start for any header the reader looks at itself.
constexpr std::size_t kHeaderBytes = 4096;
} // namespace

SoundFileInput::~SoundFileInput()
{
    if (file != nullptr)
        sf_close (file);
    if (fd >= 0)
        ::close (fd);
}

Failure SoundFileInput::failure (const juce::String& reason) const { return { ExitCode::io, shownName + ": " + reason }; }

std::optional<Failure> SoundFileInput::open (const juce::File& path, std::unique_ptr<AudioInput>& input)
{
    std::unique_ptr<SoundFileInput> opened (new SoundFileInput());
    opened->shownName = path.getFullPathName();
    // JUCE's test takes sockets and block devices for folders too.
    std::error_code notFolder;
    if (std::filesystem::is_directory (path.getFullPathName().toStdString(), notFolder))
        return opened->failure ("is a folder, not an audio file");

    struct stat info {};
    const auto name = path.getFullPathName().toRawUTF8();
    if (::stat (name, &info) != 0)
        return opened->failure (errno == ENOENT ? juce::String ("no such file") : "cannot open: " + juce::String (std::strerror (errno)));
    if (S_ISSOCK (info.st_mode))
        return opened->failure ("is a socket, not an audio file");

    SF_INFO format {};
    std::vector<char> headerStart;
    if (S_ISREG (info.st_mode))
    {
        // libsndfile reads a WAV or AIFF cut short as far as it goes; its chunks say how
        // far it should go.
        juce::FileInputStream stream (path);
        if (stream.failedToOpen())
            return opened->failure ("cannot open: " + stream.getStatus().getErrorMessage());
        if (const auto damage = ContainerIntegrity::check (stream))
            return opened->failure (*damage);
        stream.setPosition (0);
        headerStart.resize (kHeaderBytes);
        headerStart.resize ((size_t) std::max (0, stream.read (headerStart.data(), (int) kHeaderBytes)));
        opened->file = sf_open (name, SFM_READ, &format);
    }
    else
    {
        // A FIFO blocks here until something writes to it.
        opened->fd = ::open (name, O_RDONLY | O_CLOEXEC);
        if (opened->fd < 0)
            return opened->failure ("cannot open: " + juce::String (std::strerror (errno)));
        opened->pipe = std::make_unique<PipeReader> (opened->fd);
        opened->file = sf_open_virtual (&opened->pipe->callbacks(), SFM_READ, &format, opened->pipe.get());
    }
    if (auto problem = opened->start (format, opened->pipe != nullptr ? opened->pipe->start() : headerStart))
        return problem;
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
    opened->pipe = std::make_unique<PipeReader> (opened->fd);
    SF_INFO format {};
    opened->file = sf_open_virtual (&opened->pipe->callbacks(), SFM_READ, &format, opened->pipe.get());
    if (auto problem = opened->start (format, opened->pipe->start()))
        return problem;
    input = std::move (opened);
    return std::nullopt;
}

std::optional<Failure> SoundFileInput::start (SF_INFO& info, const std::vector<char>& headerStart)
{
    if (file == nullptr)
    {
        if (pipe != nullptr && pipe->error() != 0)
            return failure ("cannot read: " + juce::String (std::strerror (pipe->error())));
        return failure ("not an audio file the renderer can read (" + soundFileError (nullptr) + ")");
    }
    if (info.channels < 1 || info.channels > kMaxChannels)
        return failure ("has " + juce::String (info.channels) + " channels; only mono and stereo are supported");
    if (info.samplerate <= 0)
        return failure ("has no valid sample rate");
    channels = info.channels;
    rate = (double) info.samplerate;
    floatBitsInIntegers = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_W64 && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_32
                          && w64header::isExtensibleFloat (headerStart.data(), headerStart.size());
    // A stream's header may have been written before its length was known.
    if (pipe == nullptr && info.frames >= 0 && info.frames != SF_COUNT_MAX)
        promised = frames = (juce::int64) info.frames;
    return std::nullopt;
}

std::optional<Failure> SoundFileInput::read (juce::AudioBuffer<float>& block, int& framesRead)
{
    framesRead = 0;
    const auto wanted = block.getNumSamples();
    interleaved.resize ((size_t) (wanted * channels));
    int got = 0;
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
        return failure ("truncated: the header promises " + juce::String (*promised) + " frames, the file holds "
                        + juce::String (position));
    return std::nullopt;
}
