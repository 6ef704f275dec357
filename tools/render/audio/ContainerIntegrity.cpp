#include "ContainerIntegrity.h"

#include "RiffSizes.h"

namespace
{
constexpr juce::int64 kChunkHeaderBytes = 8;

juce::String readTag (juce::InputStream& stream)
{
    char tag[4] {};
    if (stream.read (tag, 4) != 4)
        return {};
    return juce::String (tag, 4);
}

std::optional<juce::String> checkChunks (juce::InputStream& stream, const juce::String& audioTag, bool bigEndian)
{
    const auto fileSize = stream.getTotalLength();
    auto position = (juce::int64) 12;
    while (position + kChunkHeaderBytes <= fileSize)
    {
        stream.setPosition (position);
        const auto tag = readTag (stream);
        const auto size = (juce::uint32) (bigEndian ? stream.readIntBigEndian() : stream.readInt());
        const auto end = position + kChunkHeaderBytes + (juce::int64) size;
        if (tag == audioTag)
        {
            if (size != kRiffUnknownSize && end > fileSize)
                return "truncated: the audio data needs " + juce::String (end) + " bytes, the file has " + juce::String (fileSize);
            return std::nullopt;
        }
        // Chunks are padded to an even size.
        position = end + (size & 1u);
    }
    return "truncated or damaged: no " + audioTag.trim() + " chunk with the audio data";
}
} // namespace

std::optional<juce::String> ContainerIntegrity::check (juce::InputStream& stream)
{
    stream.setPosition (0);
    const auto container = readTag (stream);
    stream.skipNextBytes (4);
    const auto form = readTag (stream);

    if (container == "RIFF" && form == "WAVE")
        return checkChunks (stream, "data", false);
    if (container == "FORM" && (form == "AIFF" || form == "AIFC"))
        return checkChunks (stream, "SSND", true);
    return std::nullopt;
}
