#include "XmlLexer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
struct Case
{
    const char* text;
    const char* problem; // empty: accepted
};

// Each construct JUCE's parser and XML read alike is accepted, whatever markup its text
// holds; each one they read differently, or that the parser cannot survive, is named.
const Case kCases[] = {
    { "<a/>", "" },
    { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a b=\"1\" c='2'>t</a>\n", "" },
    { "<a x=\"/>\" y='/>' z=\"'\" w='\"'/>", "" },
    { "<!-- <b> --><a><!-- </a> --></a><!-- -->", "" },
    { "<a><![CDATA[</a><b>]]></a>", "" },
    { "<?pi </a>?><!DOCTYPE a SYSTEM \"x\"><?pi?><a/><?pi?>", "" },
    { "<!DOCTYPE a [<!ELEMENT a ANY>]><a/>", "" },
    { "<a v=\"&amp;&LT;&gt;&quot;&apos;&#65;&#x10FFFF;\">&amp;&#9;</a>", "" },
    { "<a>\xc3\xa9 > ]]></a>", "" },
    { "", "no element" },
    { "  <!-- -->  ", "no element" },
    { "<a><b></a></b>", "an end tag that does not close the open element" },
    { "<a></a >", "" },
    { "<a></a x>", "a character in an end tag where XML has none" },
    { "<a><?pi?>text</a>", "a processing instruction inside an element" },
    { "<a>&e;</a>", "an entity reference other than the predefined ones" },
    { "<a v=\"&e;\"/>", "an entity reference other than the predefined ones" },
    { "<a>&#x;</a>", "a malformed character reference" },
    { "<a>&#x123456789;</a>", "a malformed character reference" },
    { "<a>&#1234567890123;</a>", "a malformed character reference" },
    { "<a>&#12a;</a>", "a malformed character reference" },
    { "<a v=\"&#1;&#x1f;\">&#127;</a>", "" },
    { "<a>&#0;</a>", "a character reference to no character text can hold" },
    { "<a>&#xD800;</a>", "a character reference to no character text can hold" },
    { "<a>&#x110000;</a>", "a character reference to no character text can hold" },
    { "<a v=\"<\"/>", "a '<' inside an attribute value" },
    { "<a v=\"1\"w=\"2\"/>", "a character in a start tag where XML has none" },
    { "<a <!-- --> v=\"1\"/>", "a character in a start tag where XML has none" },
    { "< a/>", "a '<' that starts no element" },
    { "<1a/>", "a '<' that starts no element" },
    { "<a\xc3\xa9/>", "a character in a start tag where XML has none" },
    { "<a v/>", "an attribute without a value" },
    { "<a v=1/>", "an attribute value without quotes" },
    { "<a/><b/>", "a second root element" },
    { "x<a/>", "text outside the root element" },
    { "<a/>x", "text outside the root element" },
    { "<a/><!DOCTYPE a>", "a DOCTYPE that is not before the root element" },
    { "<!DOCTYPE a><!DOCTYPE a><a/>", "a DOCTYPE that is not before the root element" },
    { "<![CDATA[x]]><a/>", "a CDATA section outside the root element" },
    { "<a><!DOCTYPE a></a>", "a DOCTYPE that is not before the root element" },
    { "<a><!ELEMENT a></a>", "a '<' that starts no element" },
    { "<a><!-- </a>", "an unterminated comment" },
    { "<a><![CDATA[ </a>", "an unterminated CDATA section" },
    { "<?xml <a/>", "an unterminated processing instruction" },
    { "<!DOCTYPE a [<!ENTITY e \"x\">] <a/>", "an unterminated DOCTYPE" },
    { "<a v=\"/>", "an unterminated attribute value" },
    { "<a v=\"1\"", "an unterminated start tag" },
    { "<a><b>", "an element that is not closed" },
};

TEST (XmlLexer, AcceptsWhatJuceReadsAsXmlAndNamesTheRest)
{
    for (const auto& c : kCases)
    {
        EXPECT_EQ (qf::xmlProblem (c.text, std::strlen (c.text)), juce::String (c.problem)) << c.text;
    }
}

// JUCE's parser stops at a zero byte, whatever the length says; so does the lexer.
TEST (XmlLexer, EndsAtTheFirstZeroByte)
{
    const std::string closedBefore ("<a/>\0<b>", 8), cutShort ("<a>\0</a>", 8);
    EXPECT_EQ (qf::xmlProblem (closedBefore.data(), closedBefore.size()), "");
    EXPECT_EQ (qf::xmlProblem (cutShort.data(), cutShort.size()), "an element that is not closed");
}

TEST (XmlLexer, BoundsOnDepthAndAttributes)
{
    const qf::XmlBounds bounds { 3, 2 };
    const struct { const char* text; const char* problem; } cases[] = {
        { "<a><b><c/></b></a>", "" },
        { "<a><b><c><d/></c></b></a>", "elements nested more than 3 deep" },
        { "<a x='/>'><b x='/>'><c x='/>'><d/>", "elements nested more than 3 deep" },
        { "<a x='1' y='2'/>", "" },
        { "<a x='1' y='2' z='3'/>", "an element with more than 2 attributes" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (qf::xmlProblem (c.text, std::strlen (c.text), bounds), juce::String (c.problem)) << c.text;
}
} // namespace
