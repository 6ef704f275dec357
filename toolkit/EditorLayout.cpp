#include "EditorLayout.h"

#include "GridCursor.h"

namespace qf::EditorLayout
{
juce::Rectangle<int> gridArea (int columns, int editorHeight)
{
    return { leftColumnWidth, headerHeight, GridCursor::cellWidth * columns, editorHeight - 56 };
}

juce::Rectangle<int> feedMeterArea (int editorWidth, int editorHeight)
{
    const auto left = juce::jmin (editorWidth, leftColumnWidth);
    const auto top = juce::jmin (editorHeight, headerHeight);
    const auto restWidth = editorWidth - left;
    const auto restHeight = editorHeight - top;
    const auto strip = juce::jmin (restWidth, 70);
    return { left + restWidth - strip + 24, top + 18, juce::jmax (strip - 48, 0),
             juce::jmax (restHeight - 44, 0) };
}

juce::Rectangle<int> powerButtonArea (int columns)
{
    return { GridCursor::cellWidth * columns + 84, 11, 98, 24 };
}

void placeControl (EditorControl& control, int left, int top)
{
    const auto x = left + control.x;
    auto y = top + control.y;
    auto h = control.height;
    if (control.part != EditorControl::Part::whole)
    {
        h /= 2;
        if (control.part == EditorControl::Part::lower)
            y += h;
    }

    const auto labelH = juce::jmin (h, labelHeight);
    control.label.setBounds (x, y, GridCursor::cellWidth, labelH);
    const auto contentTop = y + labelH;
    h -= labelH;

    if (control.slider != nullptr && control.hasBypassButton)
    {
        const auto buttonH = juce::jmin (h, 20);
        h -= buttonH;
        control.button->setBounds (x + 14, contentTop + h - (20 - buttonH) / 2, 76, 20);
        control.slider->setBounds (x, contentTop, GridCursor::cellWidth, h);
        return;
    }

    if (control.slider != nullptr)
        control.slider->setBounds (x, contentTop, GridCursor::cellWidth, h);

    if (control.button != nullptr)
    {
        const auto buttonTop = contentTop + (h - 28) / 2;
        if (control.grouped)
            control.button->setBounds (x + 10, buttonTop, 84, 28);
        else
            control.button->setBounds (x + 6, buttonTop, 92, 28);

        if (control.slider == nullptr)
            control.label.setBounds (x, contentTop + (h - 18) / 2 - 27, GridCursor::cellWidth, 18);
    }

    if (control.combo != nullptr)
    {
        control.combo->setBounds (x + 6, contentTop + (h - 26) / 2, 92, 26);
        control.label.setBounds (x, contentTop + h / 2 - 36, GridCursor::cellWidth, 18);
    }
}
} // namespace qf::EditorLayout
