#include "XmlLexer.h"

#include <cstring>
#include <vector>

namespace qf
{
namespace
{
bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameStart (char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }

// The ASCII characters JUCE's parser takes into a name; beyond ASCII it takes letters
// and digits too, which a name here never holds, so a name's end is where both see it.
bool isNameChar (char c) noexcept { return isNameStart (c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// What a character reference may name: any character UTF-8 text holds but the zero byte,
// which ends it. Control characters too, since JUCE writes them as references.
bool isTextChar (juce::uint64 c) noexcept { return (c >= 1 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0x10ffff); }

class Lexer
{
public:
    Lexer (const char* t, std::size_t length, XmlBounds b) : text (t), end (length), bounds (b)
    {
        if (const auto* zero = static_cast<const char*> (std::memchr (text, 0, length)))
            end = (std::size_t) (zero - text);
    }

    juce::String run()
    {
        bool doctypeSeen = false, rootSeen = false;
        while (pos < end)
        {
            const bool inRoot = ! open.empty();
            if (text[pos] != '<')
            {
                if (inRoot)
                {
                    if (const auto problem = characterData(); problem.isNotEmpty())
                        return problem;
                }
                else if (isSpace (text[pos]))
                    ++pos;
                else
                    return "text outside the root element";
            }
            else if (at ("<!--"))
            {
                pos += 4;
                if (! skipPast ("-->"))
                    return "an unterminated comment";
            }
            else if (at ("<?"))
            {
                if (inRoot)
                    return "a processing instruction inside an element";
                pos += 2;
                if (! skipPast ("?>"))
                    return "an unterminated processing instruction";
            }
            else if (at ("<![CDATA["))
            {
                if (! inRoot)
                    return "a CDATA section outside the root element";
                pos += 9;
                if (! skipPast ("]]>"))
                    return "an unterminated CDATA section";
            }
            else if (at ("<!DOCTYPE"))
            {
                if (doctypeSeen || rootSeen)
                    return "a DOCTYPE that is not before the root element";
                doctypeSeen = true;
                pos += 9;
                if (! skipDoctype())
                    return "an unterminated DOCTYPE";
            }
            else if (at ("</"))
            {
                if (! inRoot)
                    return "an end tag outside the root element";
                if (const auto problem = endTag(); problem.isNotEmpty())
                    return problem;
            }
            else
            {
                if (rootSeen && ! inRoot)
                    return "a second root element";
                rootSeen = true;
                if (const auto problem = startTag(); problem.isNotEmpty())
                    return problem;
            }
        }
        if (! open.empty())
            return "an element that is not closed";
        return rootSeen ? juce::String() : juce::String ("no element");
    }

private:
    bool at (const char* literal) const noexcept
    {
        const auto n = std::strlen (literal);
        return end - pos >= n && std::memcmp (text + pos, literal, n) == 0;
    }

    bool atIgnoringCase (const char* literal) const noexcept
    {
        const auto n = std::strlen (literal);
        if (end - pos < n)
            return false;
        for (std::size_t i = 0; i < n; ++i)
            if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) text[pos + i]) != (juce::juce_wchar) literal[i])
                return false;
        return true;
    }

    // Past the first terminator from here on, as JUCE's parser searches for it.
    bool skipPast (const char* terminator) noexcept
    {
        const auto n = std::strlen (terminator);
        for (; end - pos >= n; ++pos)
            if (std::memcmp (text + pos, terminator, n) == 0)
            {
                pos += n;
                return true;
            }
        pos = end;
        return false;
    }

    // JUCE's parser ends a DOCTYPE where its angle brackets balance, quoted or not.
    bool skipDoctype() noexcept
    {
        for (int depth = 1; pos < end; ++pos)
        {
            if (text[pos] == '<')
                ++depth;
            else if (text[pos] == '>' && --depth == 0)
            {
                ++pos;
                return true;
            }
        }
        return false;
    }

    bool skipSpaces() noexcept
    {
        const auto start = pos;
        while (pos < end && isSpace (text[pos]))
            ++pos;
        return pos != start;
    }

    std::size_t name() noexcept
    {
        const auto start = pos;
        if (pos < end && isNameStart (text[pos]))
            while (++pos < end && isNameChar (text[pos])) {}
        return pos - start;
    }

    // At a '&': one that JUCE's parser and XML read alike, without the DOCTYPE.
    juce::String reference()
    {
        ++pos;
        for (const char* predefined : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            if (atIgnoringCase (predefined))
            {
                pos += std::strlen (predefined);
                return {};
            }
        if (pos >= end || text[pos] != '#')
            return "an entity reference other than the predefined ones";
        ++pos;
        const bool hex = pos < end && (text[pos] == 'x' || text[pos] == 'X');
        if (hex)
            ++pos;
        // JUCE's parser reads up to 8 hexadecimal or 12 decimal digits.
        const int maxDigits = hex ? 8 : 12;
        juce::uint64 code = 0;
        int digits = 0;
        for (; pos < end && text[pos] != ';'; ++pos)
        {
            const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[pos])
                                  : (text[pos] >= '0' && text[pos] <= '9' ? text[pos] - '0' : -1);
            if (digit < 0 || ++digits > maxDigits)
                return "a malformed character reference";
            code = code * (hex ? 16u : 10u) + (juce::uint64) digit;
        }
        if (pos >= end || digits == 0)
            return "a malformed character reference";
        ++pos;
        return isTextChar (code) ? juce::String() : juce::String ("a character reference to no character text can hold");
    }

    juce::String characterData()
    {
        while (pos < end && text[pos] != '<')
        {
            if (text[pos] != '&')
                ++pos;
            else if (const auto problem = reference(); problem.isNotEmpty())
                return problem;
        }
        return {};
    }

    juce::String quotedValue()
    {
        const char quote = text[pos++];
        while (pos < end && text[pos] != quote)
        {
            if (text[pos] == '<')
                return "a '<' inside an attribute value";
            if (text[pos] != '&')
                ++pos;
            else if (const auto problem = reference(); problem.isNotEmpty())
                return problem;
        }
        if (pos >= end)
            return "an unterminated attribute value";
        ++pos;
        return {};
    }

    juce::String startTag()
    {
        ++pos;
        const auto nameStart = pos;
        const auto nameLength = name();
        if (nameLength == 0)
            return "a '<' that starts no element";
        if ((int) open.size() >= bounds.maxDepth)
            return "elements nested more than " + juce::String (bounds.maxDepth) + " deep";

        for (int attributes = 0;;)
        {
            const bool spaced = skipSpaces();
            if (pos >= end)
                return "an unterminated start tag";
            if (at ("/>"))
            {
                pos += 2;
                return {};
            }
            if (text[pos] == '>')
            {
                ++pos;
                open.push_back ({ nameStart, nameLength });
                return {};
            }
            if (! spaced || name() == 0)
                return "a character in a start tag where XML has none";
            if (++attributes > bounds.maxAttributes)
                return "an element with more than " + juce::String (bounds.maxAttributes) + " attributes";
            skipSpaces();
            if (pos >= end || text[pos] != '=')
                return "an attribute without a value";
            ++pos;
            skipSpaces();
            if (pos >= end || (text[pos] != '"' && text[pos] != '\''))
                return "an attribute value without quotes";
            if (const auto problem = quotedValue(); problem.isNotEmpty())
                return problem;
        }
    }

    juce::String endTag()
    {
        pos += 2;
        const auto nameStart = pos;
        const auto nameLength = name();
        const auto [openStart, openLength] = open.back();
        if (nameLength != openLength || std::memcmp (text + nameStart, text + openStart, nameLength) != 0)
            return "an end tag that does not close the open element";
        skipSpaces();
        if (pos >= end || text[pos] != '>')
            return "a character in an end tag where XML has none";
        ++pos;
        open.pop_back();
        return {};
    }

    const char* const text;
    std::size_t end;
    const XmlBounds bounds;
    std::size_t pos = 0;
    // Where each open element's name is in the text, outermost first.
    std::vector<std::pair<std::size_t, std::size_t>> open;
};
} // namespace

juce::String xmlProblem (const char* text, std::size_t length, XmlBounds bounds)
{
    if (text == nullptr)
        return "no element";
    return Lexer (text, length, bounds).run();
}
} // namespace qf
