#include "NativePath.h"

#include <gtest/gtest.h>

#include <string>

// Every byte string a name can be comes back as itself, whatever UTF-8 it is or is not,
// and shows its stray bytes as \xHH.
TEST (NativePath, EveryByteStringComesBackAsItself)
{
    const struct
    {
        const char* name;
        std::string bytes;
        const char* shown;
    } cases[] = {
        { "ASCII", "take.wav", "take.wav" },
        { "UTF-8", "caf\xc3\xa9 \xe2\x99\xab \xf0\x9f\x8e\xb5.wav", "caf\xc3\xa9 \xe2\x99\xab \xf0\x9f\x8e\xb5.wav" },
        { "Latin-1", "caf\xe9.wav", "caf\\xE9.wav" },
        { "a lead byte at the end", "take\xe2\x99", "take\\xE2\\x99" },
        { "an overlong slash", "a\xc0\xaf" "b", "a\\xC0\\xAFb" },
        { "a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80" },
        { "past U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80" },
        { "a carried code point's own bytes", "\xf4\x8f\xbe\x80", "\\xF4\\x8F\\xBE\\x80" },
        { "every high byte", [] { std::string all; for (int b = 0x80; b <= 0xff; ++b) all.push_back ((char) b); return all; }(), nullptr },
    };
    for (const auto& c : cases)
    {
        const auto text = nativepath::fromBytes (c.bytes);
        EXPECT_EQ (nativepath::toBytes (text), c.bytes) << c.name;
        EXPECT_EQ (nativepath::of (juce::File ("/music/" + text)), "/music/" + c.bytes) << c.name;
        if (c.shown != nullptr)
        {
            EXPECT_EQ (nativepath::shown (text), c.shown) << c.name;
        }
    }
}
