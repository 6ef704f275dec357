#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Saved states that a damaged session or a crafted preset may hold, for every host's
// tests (no JUCE: our CLAP and lilv hosts have none). The deep ones are nested 45,000
// levels, far past what a recursive XML parser's stack survives, in ways a count of
// "<", "</" and "/>" misses.
namespace hostilestates
{
inline std::string repeated (const std::string& piece, int times)
{
    std::string text;
    text.reserve (piece.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

inline constexpr int kDeep = 45000;
inline const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Our binary wrapper around XML text: magic, little-endian length, the text, a zero byte.
inline std::vector<std::uint8_t> wrap (const std::string& xml)
{
    std::vector<std::uint8_t> bytes { 0x56, 0x43, 0x32, 0x21 };
    const auto length = (std::uint32_t) xml.size();
    for (int i = 0; i < 4; ++i)
        bytes.push_back ((std::uint8_t) (length >> (8 * i)));
    bytes.insert (bytes.end(), xml.begin(), xml.end());
    bytes.push_back (0);
    return bytes;
}

// A genuine state's opening, before the hostile part: the root and one parameter.
inline std::string opening() { return kDeclaration + "<QFMultiband><PARAM id=\"out\" value=\"6.0\"/>"; }

struct Shape
{
    const char* name;
    std::string xml;
};

// Its name in a failing test's message, not its megabytes.
inline void PrintTo (const Shape& shape, std::ostream* out) { *out << shape.name; }

// Each is refused whole: loading it changes no parameter ("out" stays where it was).
inline std::vector<Shape> refusedShapes()
{
    const auto root = opening();
    return {
        { "DeepAttributeValuesThatLookLikeEndTags", root + repeated ("<a x=\"/>\">", kDeep) },
        { "DeepSingleQuotedValues", root + repeated ("<a x='</a>'>", kDeep) },
        { "DeepWithEndTagsInComments", root + repeated ("<a><!-- </a> -->", kDeep) },
        { "DeepWithEndTagsInCdata", root + repeated ("<a><![CDATA[</a>]]>", kDeep) },
        { "DeepWithEndTagsInProcessingInstructions", root + repeated ("<a><?x </a>?>", kDeep) },
        { "DeepInsideAParameter", root + "<PARAM id=\"thr1\" value=\"-20\">" + repeated ("<PARAM x=\"/>\">", kDeep) },
        { "DeepClosedProperly", root + repeated ("<a>", kDeep) + repeated ("</a>", kDeep) + "</QFMultiband>" },
        { "DeepThroughADoctypeEntity",
          kDeclaration + "<!DOCTYPE QFMultiband [ <!ENTITY e \"" + repeated ("<a>", 2000) + "\"> ]><QFMultiband>&e;</QFMultiband>" },
        { "ProcessingInstructionBeforeText", root + "<?x?>text</QFMultiband>" },
        { "ManyAttributes", root + "<PARAM id=\"thr1\" value=\"-20\"" + repeated (" a=\"\"", 100000) + "/></QFMultiband>" },
        { "Huge", root + std::string (4 << 20, ' ') + "</QFMultiband>" },
        { "UnterminatedComment", root + "<!-- </QFMultiband>" },
        { "UnterminatedCdata", root + "<![CDATA[ </QFMultiband>" },
        { "UnterminatedAttributeValue", root + "<PARAM id=\"thr1\" value=\"-20/></QFMultiband>" },
        { "UnterminatedProcessingInstruction", kDeclaration + "<?x <QFMultiband></QFMultiband>" },
        { "UnterminatedDoctype", kDeclaration + "<!DOCTYPE QFMultiband [ <QFMultiband></QFMultiband>" },
        { "UnterminatedElement", root },
        { "EndTagOfAnotherElement", root + "</PARAM>" },
        { "UnknownEntity", root + "<PARAM id=\"thr1\" value=\"&minus;20\"/></QFMultiband>" },
    };
}

// Shapes as odd as the ones above that are still XML within bounds: each loads, setting
// "out" to 6 dB.
inline std::vector<Shape> acceptedShapes()
{
    const auto root = opening();
    return {
        { "Wide", root + repeated ("<x a='1' b=\"2\"/>", 30000) + "</QFMultiband>" },
        { "CommentsCdataAndReferences",
          kDeclaration + "<!-- a > b --><!DOCTYPE QFMultiband><QFMultiband><!-- <a> --><![CDATA[<b>]]>&lt;&#x41;&#66;"
                         "<PARAM id='out' value=\"6&#46;0\"/></QFMultiband><?x?>" },
        { "SixtyFourLevels", root + repeated ("<a>", 63) + repeated ("</a>", 63) + "</QFMultiband>" },
    };
}

// Bytes that are no state of ours: loading them changes no parameter either.
inline std::vector<std::pair<const char*, std::vector<std::uint8_t>>> foreignBytes (const std::vector<std::uint8_t>& genuine)
{
    std::vector<std::uint8_t> random (4096);
    std::uint32_t seed = 12345;
    for (auto& byte : random)
    {
        seed = seed * 1664525u + 1013904223u;
        byte = (std::uint8_t) (seed >> 24);
    }
    const std::string other = "<?xml version=\"1.0\"?><OtherPlugin gain=\"0.5\"><PARAM id=\"out\" value=\"6\"/></OtherPlugin>";
    return {
        { "Truncated", std::vector<std::uint8_t> (genuine.begin(), genuine.begin() + (long) genuine.size() / 2) },
        { "Random", random },
        { "AnotherPluginsState", wrap (other) },
        { "AnotherPluginsText", std::vector<std::uint8_t> (other.begin(), other.end()) },
    };
}
} // namespace hostilestates
