#include "EditorEntry.h"

namespace qf
{
namespace
{
EditorEntry parseParameter (const juce::String& entry)
{
    EditorEntry parsed;
    auto rest = entry;

    parsed.opensGroup = rest.startsWithChar ('[');
    if (parsed.opensGroup)
        rest = rest.substring (1);

    // Tested on the entry as written, so "[" alone does not also close.
    parsed.closesGroup = entry.endsWithChar (']');
    if (parsed.closesGroup)
        rest = rest.dropLastCharacters (1);

    if (rest.isNotEmpty() && juce::String ("=~|?").containsChar (rest[0]))
    {
        parsed.mark = rest[0];
        rest = rest.substring (1);
    }

    const auto arrow = rest.indexOfChar ('>');
    parsed.paramId = arrow < 0 ? rest : rest.substring (0, arrow);
    parsed.bypassId = arrow < 0 ? juce::String() : rest.substring (arrow + 1);
    return parsed;
}

EditorEntry parseAction (const juce::String& entry)
{
    EditorEntry parsed;
    parsed.kind = EditorEntry::Kind::action;
    const auto body = entry.substring (1);
    const auto colon = body.indexOfChar (':');

    parsed.text = colon < 0 ? body : body.substring (0, colon);
    if (colon >= 0)
        parsed.actionIds.addTokens (body.substring (colon + 1), ",", "");
    return parsed;
}
} // namespace

EditorEntry EditorEntry::parse (const juce::String& entry)
{
    if (entry.startsWithChar ('#'))
    {
        EditorEntry parsed;
        parsed.kind = Kind::section;
        parsed.text = entry.substring (1);
        return parsed;
    }

    if (entry.startsWithChar ('!'))
    {
        EditorEntry parsed;
        parsed.kind = Kind::powerButton;
        parsed.paramId = entry.substring (1);
        return parsed;
    }

    if (entry == "_")
    {
        EditorEntry parsed;
        parsed.kind = Kind::emptyCell;
        return parsed;
    }

    if (entry.startsWithChar ('*'))
        return parseAction (entry);

    if (entry.startsWithChar ('^'))
    {
        auto parsed = parseParameter (entry.substring (1));
        parsed.stacked = true;
        return parsed;
    }

    return parseParameter (entry);
}

std::vector<EditorEntry> EditorEntry::parseAll (const juce::StringArray& description)
{
    std::vector<EditorEntry> entries;
    bool cellToShare = false;
    for (const auto& text : description)
    {
        auto entry = parse (text);
        entry.stacked = entry.stacked && cellToShare;
        // A power button takes no cell, so the cell before it can still be shared.
        if (entry.kind != Kind::powerButton)
            cellToShare = entry.kind == Kind::parameter && ! entry.stacked && entry.mark != '|';
        entries.push_back (entry);
    }
    return entries;
}

int EditorEntry::countColumns (const juce::StringArray& description)
{
    int cells = 0;
    for (const auto& entry : parseAll (description))
        if (entry.takesCell())
            ++cells;

    return juce::jlimit (1, kMaxColumns, cells);
}
} // namespace qf
