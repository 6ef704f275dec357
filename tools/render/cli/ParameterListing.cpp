#include "ParameterListing.h"

#include "ParameterTable.h"

#include <array>
#include <vector>

namespace
{
using Row = std::array<juce::String, 5>;

juce::String number (float value)
{
    return juce::String (value, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
}

Row describe (const params::Parameter& p)
{
    const auto& family = *p.family;
    if (family.isChoice())
    {
        juce::StringArray texts;
        for (int c = 0; c < family.choiceCount(); ++c)
            texts.add (family.choices[(size_t) c]);
        return { p.id, p.name, texts.joinIntoString (" | "), family.choices[(size_t) family.choiceOf (p.defaultValue())], "choice" };
    }

    const auto range = p.range();
    return { p.id, p.name, number (range.min) + " to " + number (range.max), number (p.defaultValue()), juce::String (params::unitText (family.unit)) };
}
} // namespace

juce::String ParameterListing::format (const std::vector<params::Parameter>& parameters)
{
    std::vector<Row> rows { { "ID", "Name", "Range", "Default", "Unit" } };
    for (const auto& parameter : parameters)
        rows.push_back (describe (parameter));

    std::array<int, 5> widths {};
    for (const auto& row : rows)
        for (size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max (widths[column], row[column].length());

    juce::String text;
    for (size_t r = 0; r < rows.size(); ++r)
    {
        juce::String line;
        for (size_t column = 0; column < rows[r].size(); ++column)
            line << rows[r][column].paddedRight (' ', widths[column] + 2);
        text << line.trimEnd() << "\n";
        if (r == 0)
            text << juce::String::repeatedString ("-", line.trimEnd().length()) << "\n";
    }
    return text;
}
