#include "W64Header.h"

#include <cstdint>
#include <cstring>

namespace
{
// The first bytes of Wave64's chunk GUIDs; the other twelve are fixed for each.
constexpr char kRiff[] = "riff", kFormat[] = "fmt ";
constexpr std::size_t kGuidBytes = 16, kChunkHeaderBytes = kGuidBytes + 8;
constexpr std::uint16_t kExtensible = 0xfffe, kIeeeFloat = 3;

std::uint16_t read16 (const unsigned char* p) noexcept { return (std::uint16_t) (p[0] | (p[1] << 8)); }

std::uint64_t read64 (const unsigned char* p) noexcept
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}
} // namespace

namespace w64header
{
bool isExtensibleFloat (const char* bytes, std::size_t size) noexcept
{
    const auto* data = reinterpret_cast<const unsigned char*> (bytes);
    // The riff chunk's header, then the "wave" GUID; chunks follow, each sized with its header
    // and padded to 8 bytes.
    if (size < kChunkHeaderBytes + kGuidBytes || std::memcmp (data, kRiff, 4) != 0)
        return false;
    std::size_t position = kChunkHeaderBytes + kGuidBytes;
    while (position + kChunkHeaderBytes <= size)
    {
        const auto chunkSize = read64 (data + position + kGuidBytes);
        if (std::memcmp (data + position, kFormat, 4) == 0)
        {
            // WAVEFORMATEXTENSIBLE: the tag, and 24 bytes on the SubFormat GUID, whose first
            // two bytes are the real tag.
            const auto* format = data + position + kChunkHeaderBytes;
            if (chunkSize < kChunkHeaderBytes + 40 || position + kChunkHeaderBytes + 40 > size)
                return false;
            return read16 (format) == kExtensible && read16 (format + 14) == 32 && read16 (format + 24) == kIeeeFloat;
        }
        if (chunkSize < kChunkHeaderBytes)
            return false;
        position += (std::size_t) ((chunkSize + 7) & ~(std::uint64_t) 7);
    }
    return false;
}
} // namespace w64header
