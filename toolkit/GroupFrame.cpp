#include "GroupFrame.h"

#include "Palette.h"

namespace qf::GroupFrame
{
bool usesTab (const juce::OwnedArray<EditorControl>& controls, int first, int last)
{
    if (last <= first || controls[first]->slider == nullptr)
        return false;

    for (int i = first + 1; i <= last; ++i)
        if (controls[i]->button == nullptr || controls[i]->slider != nullptr)
            return false;

    return true;
}

juce::Path outline (const EditorControl& first, const EditorControl& last, bool tab)
{
    const auto left = (float) (first.x + 193);
    const auto top = (float) (first.y + 47);
    const auto right = left + (float) (last.x - first.x + 98);
    const auto bottom = top + (float) (first.height + 10);

    juce::Path path;
    if (! tab)
    {
        path.addRoundedRectangle (left, top, right - left, bottom - top, 8.0f, 8.0f);
        return path;
    }

    // The tab is centred on the knob below its label and holds the buttons to its right.
    const auto midY = (float) (first.y + 66) + (float) (first.height - 18) / 2.0f;
    const auto tabTop = midY - 46.0f;
    const auto tabBottom = midY + 26.0f;
    const auto a = (float) (first.x + 286);
    const auto b = (float) (first.x + 326);
    const auto m = (float) (first.x + 306);

    path.startNewSubPath (left + 8.0f, top);
    path.lineTo (a, top);
    path.cubicTo (m, top, m, tabTop, b, tabTop);
    path.lineTo (right - 8.0f, tabTop);
    path.quadraticTo (right, tabTop, right, tabTop + 8.0f);
    path.lineTo (right, tabBottom - 8.0f);
    path.quadraticTo (right, tabBottom, right - 8.0f, tabBottom);
    path.lineTo (b, tabBottom);
    path.cubicTo (m, tabBottom, m, bottom, a, bottom);
    path.lineTo (left + 8.0f, bottom);
    path.quadraticTo (left, bottom, left, bottom - 8.0f);
    path.lineTo (left, top + 8.0f);
    path.quadraticTo (left, top, left + 8.0f, top);
    path.closeSubPath();
    return path;
}

void paintAll (juce::Graphics& g, const juce::OwnedArray<EditorControl>& controls,
               const std::vector<std::pair<int, int>>& groups)
{
    for (const auto& [first, last] : groups)
    {
        const auto path = outline (*controls[first], *controls[last], usesTab (controls, first, last));
        g.setColour (kCyan.withAlpha ((juce::uint8) 0x08));
        g.fillPath (path);
        g.setColour (kCyan.withAlpha ((juce::uint8) 0x2e));
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
}
} // namespace qf::GroupFrame
