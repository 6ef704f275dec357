#pragma once

#include "EditorControl.h"

namespace qf
{
// Where the editor's zones and child widgets sit for a given editor size, in pixels.
namespace EditorLayout
{
constexpr int leftColumnWidth = 190;
constexpr int headerHeight = 48;
constexpr int labelHeight = 18;

juce::Rectangle<int> gridArea (int columns, int editorHeight);
juce::Rectangle<int> feedMeterArea (int editorWidth, int editorHeight);
juce::Rectangle<int> powerButtonArea (int columns);

// Sets the bounds of a control's widgets; left and top are the grid's zone offsets.
void placeControl (EditorControl&, int left, int top);
} // namespace EditorLayout
} // namespace qf
