#include "ContainerLayout.h"

#include "RiffSizes.h"

#include <cstring>
#include <limits>

namespace
{
constexpr auto kInt64Max = std::numeric_limits<juce::int64>::max();
// A size a stream's reader is told for a CAF whose size was left open: read to the end.
constexpr juce::int64 kStreamToTheEnd = (juce::int64) 1 << 40;
constexpr int kFormatTagPcm = 1, kFormatTagFloat = 3, kFormatTagExtensible = 0xfffe;
// What sox writes for a length it does not know, to a pipe: the most whole frames that fit
// these many bytes of a WAV's or an AIFF's audio data.
constexpr juce::uint64 kSoxWavUnknownBytes = 0x7ffff000, kSoxAiffUnknownBytes = 0x7f000000;

bool isSoxUnknown (juce::uint64 bytes, juce::uint64 mark, int blockAlign) noexcept
{
    return bytes <= mark && mark - bytes < (juce::uint64) std::max (blockAlign, 1);
}

// Whether a size marked "unknown" is to be read to the end: always in a stream, and in a
// file only when the file holds less (a stream saved to a file); a file that really holds
// that much is read as its header says.
bool readToTheEnd (juce::InputStream& stream, juce::int64 dataStart, juce::uint64 bytes)
{
    const auto total = stream.getTotalLength();
    return total < 0 || dataStart + (juce::int64) bytes > total;
}

bool readAt (juce::InputStream& stream, juce::int64 position, void* destination, int count)
{
    return stream.setPosition (position) && stream.read (destination, count) == count;
}

juce::uint64 number (const unsigned char* bytes, int count, bool bigEndian) noexcept
{
    juce::uint64 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[bigEndian ? i : count - 1 - i];
    return value;
}

juce::MemoryBlock bytesOf (juce::uint64 value, int count, bool bigEndian)
{
    juce::MemoryBlock bytes ((size_t) count);
    for (int i = 0; i < count; ++i)
        bytes[(size_t) (bigEndian ? count - 1 - i : i)] = (char) ((value >> (8 * i)) & 0xff);
    return bytes;
}

struct ChunkShape
{
    juce::int64 first; // the first chunk's position
    int idBytes;       // 4, or Wave64's 16-byte GUIDs (whose first 4 bytes name them)
    int sizeBytes;     // 4 or 8
    bool bigEndian;
    bool sizeCountsHeader; // Wave64's sizes include the chunk's header
    int alignment;         // chunks start at multiples of it
};

struct Chunk
{
    char id[4];
    juce::int64 position, body;
    juce::uint64 size; // of the body
    bool is (const char* tag) const noexcept { return std::memcmp (id, tag, 4) == 0; }
};

// Calls visit for each chunk until it returns true (then true); false when the chunks run
// out. A stream with no length (a pipe) is followed as far as it goes.
template <typename Visit>
bool walk (juce::InputStream& stream, const ChunkShape& shape, Visit&& visit)
{
    const auto total = stream.getTotalLength();
    const int header = shape.idBytes + shape.sizeBytes;
    unsigned char bytes[24];
    for (auto position = shape.first;;)
    {
        if ((total >= 0 && position + header > total) || ! readAt (stream, position, bytes, header))
            return false;
        Chunk chunk { {}, position, position + header, number (bytes + shape.idBytes, shape.sizeBytes, shape.bigEndian) };
        std::memcpy (chunk.id, bytes, 4);
        if (shape.sizeCountsHeader && chunk.size != (juce::uint64) kInt64Max)
        {
            if (chunk.size < (juce::uint64) header)
                return false;
            chunk.size -= (juce::uint64) header;
        }
        if (visit (chunk))
            return true;
        if (chunk.size > (juce::uint64) (kInt64Max / 2))
            return false;
        const auto end = chunk.body + (juce::int64) chunk.size;
        position = (end + shape.alignment - 1) / shape.alignment * shape.alignment;
    }
}

// Whether the bytes at position start another chunk (a printable tag and a size that fits
// the file) rather than audio.
bool chunkFollows (juce::InputStream& stream, juce::int64 position, bool bigEndian)
{
    unsigned char bytes[8];
    if (! readAt (stream, position, bytes, 8))
        return true; // nothing follows
    for (int i = 0; i < 4; ++i)
        if (bytes[i] < 0x20 || bytes[i] > 0x7e)
            return false;
    const auto total = stream.getTotalLength();
    return total < 0 || position + 8 + (juce::int64) number (bytes + 4, 4, bigEndian) <= total;
}

// A file whose chunks end without the one holding the audio is damaged; a stream may
// simply not have brought it yet, which libsndfile judges.
std::optional<juce::String> missingChunk (juce::InputStream& stream, bool found, const char* tag)
{
    if (found || stream.getTotalLength() < 0)
        return std::nullopt;
    return "truncated or damaged: no " + juce::String (tag) + " chunk with the audio data";
}

// Linear PCM and float need a block align of whole bytes per channel; another one means
// the file is read as noise (as ffmpeg and sox refuse it).
std::optional<juce::String> readFormat (juce::InputStream& stream, const Chunk& chunk, bool bigEndian, ContainerLayout& layout)
{
    unsigned char format[26] {};
    const int count = (int) std::min<juce::uint64> (chunk.size, sizeof (format));
    if (count < 16 || ! readAt (stream, chunk.body, format, count))
        return std::nullopt; // libsndfile judges what is left
    auto tag = (int) number (format, 2, bigEndian);
    const auto channels = (int) number (format + 2, 2, bigEndian);
    const auto blockAlign = (int) number (format + 12, 2, bigEndian);
    layout.blockAlign = blockAlign;
    const auto bits = (int) number (format + 14, 2, bigEndian);
    if (tag == kFormatTagExtensible && count >= 26)
    {
        // The SubFormat GUID's first two bytes are the real tag.
        tag = (int) number (format + 24, 2, bigEndian);
        layout.extensibleFloat32 = tag == kFormatTagFloat && bits == 32;
    }
    if ((tag == kFormatTagPcm || tag == kFormatTagFloat) && channels > 0 && bits > 0 && blockAlign != channels * ((bits + 7) / 8))
        return "damaged: its block align of " + juce::String (blockAlign) + " bytes does not fit " + juce::String (channels)
               + " channel" + (channels == 1 ? "" : "s") + " of " + juce::String (bits) + " bits";
    return std::nullopt;
}

std::optional<juce::String> readWave (juce::InputStream& stream, ContainerLayout& layout, bool bigEndian, bool rf64)
{
    std::optional<juce::uint64> ds64DataSize;
    std::optional<juce::String> damage;
    const auto found = walk (stream, { 12, 4, 4, bigEndian, false, 2 }, [&] (const Chunk& chunk) {
        unsigned char ds64[16];
        if (chunk.is ("ds64") && chunk.size >= 16 && readAt (stream, chunk.body, ds64, 16))
            ds64DataSize = number (ds64 + 8, 8, false);
        if (chunk.is ("fmt "))
            damage = readFormat (stream, chunk, bigEndian, layout);
        if (! chunk.is ("data"))
            return damage.has_value();
        layout.dataStart = chunk.body;
        if (rf64 && chunk.size == kRiffUnknownSize)
        {
            if (ds64DataSize && *ds64DataSize != 0 && *ds64DataSize != ~(juce::uint64) 0)
                layout.dataSize = (juce::int64) std::min (*ds64DataSize, (juce::uint64) kInt64Max / 2);
        }
        else if ((chunk.size == 0 && ! chunkFollows (stream, chunk.body, bigEndian))
                 || (isSoxUnknown (chunk.size, kSoxWavUnknownBytes, layout.blockAlign) && readToTheEnd (stream, chunk.body, chunk.size)))
        {
            // Left open as some streaming writers do (0, or sox's mark); ffmpeg reads it to
            // the end, libsndfile would read nothing or stop at the mark, so it is told the
            // size streams use.
            layout.patch = ContainerLayout::Patch { chunk.position + 4, bytesOf (kRiffUnknownSize, 4, bigEndian) };
        }
        else if (chunk.size != kRiffUnknownSize)
        {
            layout.dataSize = (juce::int64) chunk.size;
        }
        return true;
    });
    if (damage)
        return damage;
    return missingChunk (stream, found, "data");
}

std::optional<juce::String> readWave64 (juce::InputStream& stream, ContainerLayout& layout)
{
    std::optional<juce::String> damage;
    const auto found = walk (stream, { 40, 16, 8, false, true, 8 }, [&] (const Chunk& chunk) {
        if (chunk.is ("fmt "))
            damage = readFormat (stream, chunk, false, layout);
        if (! chunk.is ("data"))
            return damage.has_value();
        layout.dataStart = chunk.body;
        if (chunk.size != (juce::uint64) kInt64Max) // what a streaming writer leaves
            layout.dataSize = (juce::int64) std::min (chunk.size, (juce::uint64) kInt64Max / 2);
        return true;
    });
    if (damage)
        return damage;
    return missingChunk (stream, found, "data");
}

std::optional<juce::String> readAiff (juce::InputStream& stream, ContainerLayout& layout)
{
    const auto found = walk (stream, { 12, 4, 4, true, false, 2 }, [&] (const Chunk& chunk) {
        unsigned char comm[8];
        if (chunk.is ("COMM") && chunk.size >= 8 && readAt (stream, chunk.body, comm, 8))
            layout.blockAlign = (int) number (comm, 2, true) * (((int) number (comm + 6, 2, true) + 7) / 8);
        if (! chunk.is ("SSND"))
            return false;
        unsigned char offset[4];
        const auto skip = readAt (stream, chunk.body, offset, 4) ? (juce::int64) number (offset, 4, true) : 0;
        layout.dataStart = chunk.body + 8 + skip;
        const auto bytes = chunk.size - std::min<juce::uint64> (chunk.size, (juce::uint64) (8 + skip));
        // A streaming writer leaves 0, or sox's mark, which libsndfile is told as 0.
        if (chunk.size != 0 && isSoxUnknown (bytes, kSoxAiffUnknownBytes, layout.blockAlign) && readToTheEnd (stream, layout.dataStart, bytes))
            layout.patch = ContainerLayout::Patch { chunk.position + 4, bytesOf (0, 4, true) };
        else if (chunk.size != 0)
            layout.dataSize = (juce::int64) chunk.size - 8 - skip;
        return true;
    });
    return missingChunk (stream, found, "SSND");
}

std::optional<juce::String> readCaf (juce::InputStream& stream, ContainerLayout& layout)
{
    const auto found = walk (stream, { 8, 4, 8, true, false, 1 }, [&] (const Chunk& chunk) {
        if (! chunk.is ("data"))
            return false;
        // An edit count comes first.
        layout.dataStart = chunk.body + 4;
        if (chunk.size == ~(juce::uint64) 0)
        {
            // -1: to the end of the file, which libsndfile refuses; it is given the size.
            const auto total = stream.getTotalLength();
            const auto size = total >= 0 ? total - chunk.body : kStreamToTheEnd;
            layout.patch = ContainerLayout::Patch { chunk.position + 4, bytesOf ((juce::uint64) size, 8, true) };
        }
        else
        {
            layout.dataSize = (juce::int64) std::min (chunk.size, (juce::uint64) kInt64Max / 2) - 4;
        }
        return true;
    });
    return missingChunk (stream, found, "data");
}

void readFlac (juce::InputStream& stream, ContainerLayout& layout)
{
    // The STREAMINFO block comes first; its sample count is 36 bits, 0 when unknown.
    unsigned char info[26];
    if (! readAt (stream, 0, info, (int) sizeof (info)) || (info[4] & 0x7f) != 0)
        return;
    const auto frames = ((juce::int64) (info[21] & 0x0f) << 32) | (juce::int64) number (info + 22, 4, true);
    if (frames > 0)
        layout.frames = frames;
}
} // namespace

void ContainerLayout::Patch::apply (char* destination, juce::int64 start, juce::int64 count) const noexcept
{
    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        const auto at = offset + (juce::int64) i - start;
        if (at >= 0 && at < count)
            destination[at] = bytes[i];
    }
}

std::optional<juce::String> ContainerLayout::read (juce::InputStream& stream, ContainerLayout& layout)
{
    layout = {};
    char head[12] {};
    if (! readAt (stream, 0, head, 12))
        return std::nullopt;
    const auto is = [&head] (int at, const char* tag) { return std::memcmp (head + at, tag, 4) == 0; };

    std::optional<juce::String> damage;
    if ((is (0, "RIFF") || is (0, "RIFX") || is (0, "RF64") || is (0, "BW64")) && is (8, "WAVE"))
        damage = readWave (stream, layout, is (0, "RIFX"), is (0, "RF64") || is (0, "BW64"));
    else if (is (0, "riff"))
        damage = readWave64 (stream, layout);
    else if (is (0, "FORM") && (is (8, "AIFF") || is (8, "AIFC")))
        damage = readAiff (stream, layout);
    else if (is (0, "caff"))
        damage = readCaf (stream, layout);
    else if (is (0, ".snd"))
    {
        const auto* bytes = reinterpret_cast<const unsigned char*> (head);
        layout.dataStart = (juce::int64) number (bytes + 4, 4, true);
        if (number (bytes + 8, 4, true) != kRiffUnknownSize) // also AU's "unknown"
            layout.dataSize = (juce::int64) number (bytes + 8, 4, true);
    }
    else if (is (0, "fLaC"))
        readFlac (stream, layout);
    layout.ogg = is (0, "OggS");
    if (damage)
        return damage;

    const auto total = stream.getTotalLength();
    if (total >= 0 && layout.dataSize && layout.dataStart + *layout.dataSize > total)
        return "truncated: the audio data needs " + juce::String (layout.dataStart + *layout.dataSize) + " bytes, the file has "
               + juce::String (total);
    return std::nullopt;
}
