#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qf
{
// Hands out grid cells and section positions while an editor reads its description, and
// gives the editor the size that holds them. Grid units are pixels from the grid's origin.
class GridCursor
{
public:
    static constexpr int cellWidth = 104;
    static constexpr int rowHeight = 126;
    static constexpr int tallRowHeight = 210;
    static constexpr int cellHeight = 122;
    static constexpr int tallCellHeight = 206;
    static constexpr int sectionGap = 10;
    static constexpr int sectionHeight = 30;

    explicit GridCursor (int columns);

    // Top-left of the next cell. A tall (fader) cell makes its whole row tall.
    juce::Point<int> takeCell (bool tall);

    // Closes a partly filled row; returns the header's y.
    int addSection();

    int getContentHeight() const noexcept;

    // The editor's size for a grid of this many columns and this content height.
    static juce::Point<int> editorSize (int columns, int contentHeight, bool hasGroups,
                                        int minimumWidth, int minimumHeight);

private:
    void endRow();

    int columns;
    int column = 0;
    int rowTop = 0;
    int currentRowHeight = rowHeight;
    bool hasSection = false;
};
} // namespace qf
