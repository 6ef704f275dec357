#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace qf
{
// What JUCE's XML parser may be given. It recurses once per level of elements, so a
// document nested thousands deep exhausts the stack; and it adds attributes and children
// one by one to lists that later readers search from the start.
struct XmlBounds
{
    int maxDepth = 64;
    int maxAttributes = 64;
};

// Why text is not a document JUCE's XML parser reads safely and as XML means it, or an
// empty string when it is. A single pass without recursion over the text up to its first
// zero byte or length, whichever comes first (where JUCE's parser stops too), that knows
// elements, attribute values in either quote, comments, CDATA sections, processing
// instructions and one DOCTYPE before the root element, and the predefined and numeric
// character references (to control characters too, which JUCE writes so). It refuses what it does not know, and what JUCE's parser reads
// otherwise than XML does: a processing instruction inside an element (the parser goes
// round it for ever), an entity defined in the DOCTYPE (the parser parses its text as
// elements, and seeks its end past any markup), an end tag that does not close the open
// element, markup or characters where XML has none. The text must be UTF-8; that is not
// checked here.
juce::String xmlProblem (const char* text, std::size_t length, XmlBounds bounds = {});
} // namespace qf
