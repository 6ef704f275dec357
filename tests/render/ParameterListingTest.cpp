#include "ParameterListing.h"
#include "SyntheticParameters.h"

#include <gtest/gtest.h>

namespace
{
// The listing's row of a parameter, its columns apart: they are two spaces or more apart.
juce::StringArray rowOf (const juce::String& listing, const juce::String& id)
{
    juce::StringArray lines;
    lines.addLines (listing);
    for (auto line : lines)
        if (line.startsWith (id + " "))
        {
            juce::StringArray columns;
            for (int gap; (gap = line.indexOf ("  ")) >= 0; line = line.substring (gap).trimStart())
                columns.add (line.substring (0, gap));
            columns.add (line);
            return columns;
        }
    return {};
}
} // namespace

// A choice lists all its values, however many, and its default by its text.
TEST (ParameterListing, ChoicesListEveryValue)
{
    const auto listing = ParameterListing::format (synthetic::tableWith (synthetic::membersOf (synthetic::kChoices)));
    const struct { const char* id; juce::StringArray row; } cases[] = {
        { "way", { "way", "Way", "Linked | Mid/Side | Unlinked", "Mid/Side", "choice" } },
        { "shape4", { "shape4", "HiMid Shape", "Soft | Firm | Hard | Wall", "Wall", "choice" } },
        { "octave", { "octave", "Octave", "One | Two | Three | Four | Five | Six | Seven | Eight", "Eight", "choice" } },
        { "link", { "link", "Link Thr", "Free | Linked", "Linked", "choice" } },
        { "thr1", { "thr1", "Low Thr", "-60 to 0", "0", "dB" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (rowOf (listing, c.id), c.row) << listing;
}
