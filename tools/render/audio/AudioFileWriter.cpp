#include "AudioFileWriter.h"

#include "RiffSizes.h"
#include "SoundFileError.h"

#include <sndfile.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace
{
constexpr juce::uint16 kPcmTag = 1, kFloatTag = 3;

void put16 (std::vector<char>& out, juce::uint16 value)
{
    out.push_back ((char) (value & 0xff));
    out.push_back ((char) (value >> 8));
}

void put32 (std::vector<char>& out, juce::uint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back ((char) ((value >> shift) & 0xff));
}

void putTag (std::vector<char>& out, const char* tag) { out.insert (out.end(), tag, tag + 4); }

// Where the sizes stand: PCM has the plain 44-byte header; float (WAVE_FORMAT_IEEE_FLOAT)
// needs an 18-byte format chunk (cbSize 0) and a fact chunk with the frame count.
struct WavLayout
{
    size_t headerBytes, factLengthOffset, dataSizeOffset;
};
constexpr WavLayout kPcmLayout { 44, 0, 40 }, kFloatLayout { 58, 46, 54 };
constexpr size_t kRiffSizeOffset = 4;
const WavLayout& layoutFor (int bits) { return bits == 32 ? kFloatLayout : kPcmLayout; }
// The most audio a WAV file's 32-bit RIFF size can count.
juce::uint64 wavDataLimit (int bits) { return 0xffffffffULL - (layoutFor (bits).headerBytes - 8); }
// Blocks of a few kilobytes would each cost a system call of their own.
constexpr size_t kWriteBehindBytes = 1 << 20;

// RIFF, fact and data sizes at their "unknown length" value, as ffmpeg and sox write them
// to a pipe; readers then read to the end, and a file's are filled in once it is complete.
std::vector<char> wavHeader (int channels, int sampleRate, int bits)
{
    const bool isFloat = bits == 32;
    const auto bytesPerFrame = (juce::uint32) (channels * bits / 8);
    std::vector<char> header;
    putTag (header, "RIFF");
    put32 (header, kRiffUnknownSize);
    putTag (header, "WAVE");
    putTag (header, "fmt ");
    put32 (header, isFloat ? 18 : 16);
    put16 (header, isFloat ? kFloatTag : kPcmTag);
    put16 (header, (juce::uint16) channels);
    put32 (header, (juce::uint32) sampleRate);
    put32 (header, (juce::uint32) sampleRate * bytesPerFrame);
    put16 (header, (juce::uint16) bytesPerFrame);
    put16 (header, (juce::uint16) bits);
    if (isFloat)
    {
        put16 (header, 0); // cbSize: no extension
        putTag (header, "fact");
        put32 (header, 4);
        put32 (header, kRiffUnknownSize);
    }
    putTag (header, "data");
    put32 (header, kRiffUnknownSize);
    jassert (header.size() == layoutFor (bits).headerBytes);
    return header;
}

// One channel's words into interleaved frames, the low bytes of each, least significant
// first; a fixed width lets the compiler store each sample at once.
template <int bytes>
void storeLittleEndian (const juce::uint32* words, char* out, int frames, size_t stride)
{
    for (int i = 0; i < frames; ++i, out += stride)
        for (int b = 0; b < bytes; ++b)
            out[b] = (char) ((words[i] >> (8 * b)) & 0xff);
}
} // namespace

AudioFileWriter::AudioFileWriter (StagedFile& destination, const OutputFormat& f)
    : staged (destination), format (f)
{
    if (format.bits != RenderOptions::kFloatBits)
        quantiser.emplace (format.bits, format.dither);
}

AudioFileWriter::~AudioFileWriter()
{
    if (file != nullptr)
        sf_close (file);
}

std::optional<Failure> AudioFileWriter::libraryFailure (const juce::String& what)
{
    return staged.failure ("cannot write " + what + ": "
                           + soundFileError (file));
}

std::optional<Failure> AudioFileWriter::open (double sampleRate, int numChannels, std::optional<juce::int64> expectedFrames)
{
    channels = numChannels;
    const auto rate = juce::roundToInt (sampleRate);
    // A stream's sizes stay "unknown" whatever its length, so a stream is WAV at any length.
    const bool huge = expectedFrames && (juce::uint64) (*expectedFrames * numChannels * (format.bits / 8)) > wavDataLimit (format.bits);
    if (format.container == OutputFormat::Container::wav && (! huge || staged.isStream()))
    {
        const auto header = wavHeader (numChannels, rate, format.bits);
        pending.reserve (kWriteBehindBytes + (size_t) (numChannels * format.bits / 8) * (1 << 16));
        pending.assign (header.begin(), header.end());
        return std::nullopt;
    }

    SF_INFO info {};
    info.samplerate = rate;
    info.channels = numChannels;
    const int sample = format.bits == RenderOptions::kFloatBits ? SF_FORMAT_FLOAT : format.bits == 24 ? SF_FORMAT_PCM_24 : SF_FORMAT_PCM_16;
    info.format = (format.container == OutputFormat::Container::flac ? SF_FORMAT_FLAC : SF_FORMAT_RF64) | sample;
    if (staged.isStream())
    {
        // Through callbacks that cannot seek. Given the descriptor, libsndfile "seeks" a
        // pipe, and FLAC's closing rewrite of its STREAMINFO lands after the last frame;
        // here bytes meant for an earlier place are dropped: the stream's STREAMINFO keeps
        // its length and checksum "unknown", as a FLAC stream may.
        streamIo.get_filelen = [] (void* self) -> sf_count_t { return static_cast<AudioFileWriter*> (self)->streamBytes; };
        streamIo.seek = [] (sf_count_t offset, int whence, void* self) -> sf_count_t {
            auto& writer = *static_cast<AudioFileWriter*> (self);
            const auto at = writer.streamBytes;
            writer.streamElsewhere = (whence == SEEK_SET ? offset : at + offset) != at;
            return writer.streamElsewhere ? -1 : at;
        };
        streamIo.read = [] (void*, sf_count_t, void*) -> sf_count_t { return 0; };
        streamIo.write = [] (const void* data, sf_count_t count, void* self) -> sf_count_t {
            auto& writer = *static_cast<AudioFileWriter*> (self);
            if (writer.streamElsewhere)
                return count;
            if (writer.streamFailure || (writer.streamFailure = writer.staged.write (data, (size_t) count)))
                return 0;
            writer.streamBytes += count;
            return count;
        };
        streamIo.tell = [] (void* self) -> sf_count_t { return static_cast<AudioFileWriter*> (self)->streamBytes; };
        file = sf_open_virtual (&streamIo, SFM_WRITE, &info, this);
    }
    else
    {
        file = sf_open_fd (staged.descriptor(), SFM_WRITE, &info, SF_FALSE);
    }
    if (file == nullptr)
        return staged.failure ("cannot write " + format.describe() + " at " + juce::String (sampleRate) + " Hz with "
                               + juce::String (numChannels) + " channels: " + soundFileError (nullptr));
    return std::nullopt;
}

std::optional<Failure> AudioFileWriter::write (const juce::AudioBuffer<float>& block)
{
    if (file == nullptr)
        return writeWav (block);

    const auto frames = block.getNumSamples();
    const auto total = (size_t) (frames * channels);
    sf_count_t written = 0;
    if (! quantiser)
    {
        interleaved.resize (total);
        for (int channel = 0; channel < channels; ++channel)
        {
            const auto* source = block.getReadPointer (channel);
            for (int i = 0; i < frames; ++i)
                interleaved[(size_t) (i * channels + channel)] = source[i];
        }
        written = sf_writef_float (file, interleaved.data(), frames);
    }
    else
    {
        interleavedPcm.resize (total);
        quantised.resize ((size_t) frames);
        for (int channel = 0; channel < channels; ++channel)
        {
            quantiser->apply (block.getReadPointer (channel), quantised.data(), frames);
            for (int i = 0; i < frames; ++i)
                interleavedPcm[(size_t) (i * channels + channel)] = quantised[(size_t) i];
        }
        written = sf_writef_int (file, interleavedPcm.data(), frames);
    }
    if (streamFailure)
        return streamFailure;
    if (written != frames)
        return libraryFailure ("the audio");
    return std::nullopt;
}

std::optional<Failure> AudioFileWriter::writeWav (const juce::AudioBuffer<float>& block)
{
    const auto frames = block.getNumSamples();
    const auto bytesPerSample = format.bits / 8;
    const auto start = pending.size();
    pending.resize (start + (size_t) (frames * channels * bytesPerSample));
    quantised.resize ((size_t) frames);
    for (int channel = 0; channel < channels; ++channel)
    {
        // Each sample's word: the float's own bits, or the PCM value in the word's low bits.
        auto* words = reinterpret_cast<juce::uint32*> (quantised.data());
        if (quantiser)
        {
            quantiser->apply (block.getReadPointer (channel), quantised.data(), frames);
            for (int i = 0; i < frames; ++i)
                words[i] >>= 32 - format.bits;
        }
        else
        {
            std::memcpy (words, block.getReadPointer (channel), (size_t) frames * sizeof (float));
        }
        auto* out = pending.data() + start + (size_t) (channel * bytesPerSample);
        const auto stride = (size_t) (channels * bytesPerSample);
        switch (bytesPerSample)
        {
            case 2: storeLittleEndian<2> (words, out, frames, stride); break;
            case 3: storeLittleEndian<3> (words, out, frames, stride); break;
            default: storeLittleEndian<4> (words, out, frames, stride); break;
        }
    }
    wavDataBytes += (juce::uint64) (frames * channels * bytesPerSample);
    // An input of unknown length that outgrows a WAV file fails as soon as it does.
    if (wavDataBytes > wavDataLimit (format.bits) && ! staged.isStream())
        return tooLongForWav();
    return pending.size() >= kWriteBehindBytes ? flushWav() : std::nullopt;
}

std::optional<Failure> AudioFileWriter::tooLongForWav()
{
    return staged.failure ("the audio passed the 4 GB a WAV file can hold, and the input did not say its length beforehand (RF64 needs "
                           "it); write FLAC, or render from a file");
}

std::optional<Failure> AudioFileWriter::flushWav()
{
    auto failure = staged.write (pending.data(), pending.size());
    pending.clear();
    return failure;
}

std::optional<Failure> AudioFileWriter::finish()
{
    if (file == nullptr)
    {
        if (auto failure = flushWav())
            return failure;
        if (staged.isStream())
            return std::nullopt;
        if (wavDataBytes > wavDataLimit (format.bits))
            return tooLongForWav();
        // The sizes, now that they are known.
        const auto& layout = layoutFor (format.bits);
        std::vector<char> riff, data, frames;
        put32 (riff, (juce::uint32) (wavDataBytes + layout.headerBytes - 8));
        put32 (data, (juce::uint32) wavDataBytes);
        put32 (frames, (juce::uint32) (wavDataBytes / (juce::uint64) (channels * format.bits / 8)));
        if (::pwrite (staged.descriptor(), riff.data(), 4, kRiffSizeOffset) != 4
            || ::pwrite (staged.descriptor(), data.data(), 4, (off_t) layout.dataSizeOffset) != 4
            || (layout.factLengthOffset != 0 && ::pwrite (staged.descriptor(), frames.data(), 4, (off_t) layout.factLengthOffset) != 4))
            return staged.failure ("cannot write: " + juce::String (std::strerror (errno)));
        return std::nullopt;
    }
    // The close writes the header's final sizes, and for FLAC the last frame.
    const auto closed = sf_close (file);
    file = nullptr;
    if (streamFailure)
        return streamFailure;
    if (closed != 0)
        return staged.failure ("cannot write: " + juce::String (sf_error_number (closed)));
    return std::nullopt;
}
