#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace qf
{
// One entry of an editor description, read apart into what it asks for. Knows nothing of
// parameters: whether an ID exists and which widget it gets is the editor's business.
struct EditorEntry
{
    enum class Kind
    {
        section,     // "#Title"
        powerButton, // "!id"
        emptyCell,   // "_"
        action,      // "*Text:id,id"
        parameter    // ["^"] "[" mark id ">" bypassId "]"
    };

    Kind kind = Kind::parameter;
    juce::String text;          // section title or action-button text
    juce::String paramId;       // parameter of a power button or parameter control
    juce::String bypassId;      // after ">", empty if none
    juce::StringArray actionIds; // as written, white space and all
    juce::juce_wchar mark = 0;  // one of "=~|?", or 0
    bool opensGroup = false;
    bool closesGroup = false;
    // "^" first: the control shares the cell of the one before it, below it, as two
    // switches or boxes fit one cell. parseAll() keeps it only where there is such a cell.
    bool stacked = false;

    bool takesCell() const noexcept { return kind != Kind::section && kind != Kind::powerButton && ! stacked; }

    static EditorEntry parse (const juce::String& entry);

    // Every entry of a description, a "^" entry with no cell to share (after a section, an
    // empty cell, an action, a fader or a shared cell) taking one of its own.
    static std::vector<EditorEntry> parseAll (const juce::StringArray& description);

    // The widest row: more cells wrap to the next.
    static constexpr int kMaxColumns = 6;

    // Entries that take a grid cell, clamped to 1..kMaxColumns.
    static int countColumns (const juce::StringArray& description);
};
} // namespace qf
