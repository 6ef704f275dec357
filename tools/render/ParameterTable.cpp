/*
 * Gathers the header and one row of text per parameter, measures the widest cell of each column,
 * then pads the cells to line up. All cells must exist before the first line is written, because
 * any row can set a column's width.
 */
#include "ParameterTable.h"

#include <array>
#include <vector>

namespace
{
using Row = std::array<juce::String, 5>;

// Two decimals guarantee a point, which stops the zeros from being trimmed too far: 2.50 becomes
// 2.5, and 100.00 becomes 100.
juce::String number (float value)
{
    return juce::String (value, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
}

// The band levels show their value through a text function instead of a label, and the
// ratio has no label at all; the table still owes the reader a unit.
juce::String unitOf (const juce::AudioProcessorParameterWithID& parameter)
{
    if (parameter.getLabel().isNotEmpty())
        return parameter.getLabel();
    if (parameter.paramID.startsWith ("lvl"))
        return "dB";
    if (parameter.paramID == "ratio")
        return ": 1";
    return {};
}

Row describe (const juce::AudioProcessorParameterWithID& parameter)
{
    // This test must come first: a choice is also a ranged parameter and would otherwise be listed
    // by index. The default is stored as 0 to 1, so with four choices 0.333 converts to about 1
    // and is rounded to the second name.
    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        return { parameter.paramID, parameter.getName (64), choice->choices.joinIntoString (" | "),
                 choice->choices[juce::roundToInt (choice->convertFrom0to1 (parameter.getDefaultValue()))], "choice" };

    const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (&parameter);
    // Without a range there is nothing to convert the default with, so those cells stay empty.
    if (ranged == nullptr)
        return { parameter.paramID, parameter.getName (64), {}, {}, {} };
    const auto& range = ranged->getNormalisableRange();
    return { parameter.paramID, parameter.getName (64), number (range.start) + " to " + number (range.end),
             number (range.convertFrom0to1 (parameter.getDefaultValue())), unitOf (parameter) };
}
} // namespace

juce::String ParameterTable::format (const juce::AudioProcessor& processor)
{
    std::vector<Row> rows { { "ID", "Name", "Range", "Default", "Unit" } };
    // Parameters without an ID are left out.
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter))
            rows.push_back (describe (*withId));

    std::array<int, 5> widths {};
    for (const auto& row : rows)
        for (size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max (widths[column], row[column].length());

    juce::String text;
    for (size_t r = 0; r < rows.size(); ++r)
    {
        juce::String line;
        // The 2 extra spaces separate the columns even at the widest cell.
        for (size_t column = 0; column < rows[r].size(); ++column)
            line << rows[r][column].paddedRight (' ', widths[column] + 2);
        // Drops the padding after the last cell; the rule under the header is measured the same
        // way.
        text << line.trimEnd() << "\n";
        if (r == 0)
            text << juce::String::repeatedString ("-", line.trimEnd().length()) << "\n";
    }
    return text;
}
