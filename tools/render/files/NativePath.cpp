#include "NativePath.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr juce::juce_wchar kCarriedByte0x80 = 0x10ff80;

bool carried (juce::juce_wchar c) noexcept { return c >= kCarriedByte0x80 && c <= 0x10ffff; }

// The code point of the well-formed UTF-8 sequence at bytes and its length, or 0 for a
// byte that starts none (a carried code point's own sequence counts as none).
size_t decode (const unsigned char* bytes, size_t available, juce::juce_wchar& c) noexcept
{
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
    {
        c = lead;
        return 1;
    }
    size_t length = 0;
    juce::juce_wchar smallest = 0;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2, c = lead & 0x1f, smallest = 0x80;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3, c = lead & 0x0f, smallest = 0x800;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4, c = lead & 0x07, smallest = 0x10000;
    if (length == 0 || length > available)
        return 0;
    for (size_t i = 1; i < length; ++i)
    {
        if ((bytes[i] & 0xc0) != 0x80)
            return 0;
        c = (c << 6) | (bytes[i] & 0x3f);
    }
    if (c < smallest || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff) || carried (c))
        return 0;
    return length;
}

void appendUtf8 (std::string& out, juce::juce_wchar c)
{
    char bytes[4];
    const auto length = juce::CharPointer_UTF8::getBytesRequiredFor (c);
    juce::CharPointer_UTF8 writer (bytes);
    writer.write (c);
    out.append (bytes, length);
}
} // namespace

namespace nativepath
{
juce::String fromBytes (std::string_view bytes)
{
    std::vector<juce::juce_wchar> text;
    text.reserve (bytes.size() + 1);
    const auto* at = reinterpret_cast<const unsigned char*> (bytes.data());
    for (size_t i = 0; i < bytes.size();)
    {
        juce::juce_wchar c = 0;
        if (const auto length = decode (at + i, bytes.size() - i, c); length > 0)
        {
            text.push_back (c);
            i += length;
        }
        else
        {
            // ASCII always decodes: this byte is 0x80 or above.
            text.push_back (kCarriedByte0x80 + (juce::juce_wchar) (at[i] - 0x80));
            ++i;
        }
    }
    text.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (text.data()));
}

std::string toBytes (const juce::String& text)
{
    std::string bytes;
    bytes.reserve ((size_t) text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (carried (c))
            bytes.push_back ((char) (0x80 + (c - kCarriedByte0x80)));
        else
            appendUtf8 (bytes, c);
    }
    return bytes;
}

juce::File file (std::string_view bytes) { return juce::File (fromBytes (bytes)); }

std::string shown (const juce::String& text)
{
    std::string out;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (carried (c))
        {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const auto byte = (unsigned) (0x80 + (c - kCarriedByte0x80));
            out += "\\x";
            out.push_back (kHex[byte >> 4]);
            out.push_back (kHex[byte & 15]);
        }
        else
            appendUtf8 (out, c);
    }
    return out;
}

juce::File currentFolder()
{
    std::vector<char> path (4096);
    while (::getcwd (path.data(), path.size()) == nullptr)
    {
        if (errno != ERANGE)
            return juce::File ("/");
        path.resize (path.size() * 2);
    }
    return file (path.data());
}

juce::File reachable (const juce::File& named)
{
    const auto text = named.getFullPathName();
    if (toBytes (text) == text.toStdString())
        return named;
    // Kept open for the life of the process: a handful, one per such name.
    const int fd = ::open (of (named).c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return named;
    return juce::File ("/proc/self/fd/" + juce::String (fd));
}
} // namespace nativepath
