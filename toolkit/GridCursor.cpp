#include "GridCursor.h"

namespace qf
{
GridCursor::GridCursor (int columnCount) : columns (columnCount) {}

juce::Point<int> GridCursor::takeCell (bool tall)
{
    const juce::Point<int> cell { cellWidth * column, rowTop };

    if (tall)
        currentRowHeight = tallRowHeight;

    if (++column >= columns)
        endRow();

    return cell;
}

int GridCursor::addSection()
{
    if (column > 0)
        endRow();

    // Only a header at the very top sits flush with the grid.
    const auto y = (! hasSection && rowTop == 0) ? rowTop : rowTop + sectionGap;
    hasSection = true;
    rowTop = y + sectionHeight;
    return y;
}

int GridCursor::getContentHeight() const noexcept
{
    return column > 0 ? rowTop + currentRowHeight : rowTop;
}

juce::Point<int> GridCursor::editorSize (int columnCount, int contentHeight, bool hasGroups,
                                         int minimumWidth, int minimumHeight)
{
    const auto width = cellWidth * columnCount + 260;
    const auto height = contentHeight + 56 + (hasGroups ? 7 : 0);
    return { juce::jmax (width, minimumWidth), juce::jmax (height, 220, minimumHeight) };
}

void GridCursor::endRow()
{
    rowTop += currentRowHeight;
    column = 0;
    currentRowHeight = rowHeight;
}
} // namespace qf
