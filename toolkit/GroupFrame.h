#pragma once

#include "EditorControl.h"

#include <vector>

namespace qf
{
// The faint frame around a bracket group of controls. A knob followed only by buttons gets
// a tab that narrows around the buttons; any other group a plain rounded box.
namespace GroupFrame
{
bool usesTab (const juce::OwnedArray<EditorControl>&, int first, int last);

// Editor pixel coordinates.
juce::Path outline (const EditorControl& first, const EditorControl& last, bool tab);

void paintAll (juce::Graphics&, const juce::OwnedArray<EditorControl>&,
               const std::vector<std::pair<int, int>>& groups);
} // namespace GroupFrame
} // namespace qf
