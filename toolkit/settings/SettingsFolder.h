#pragma once

#include <juce_core/juce_core.h>

namespace qf
{
// Where Quillfen's plug-ins keep what a user sets outside any project (window size,
// presets): "Quillfen Audio" in ~/Library/Application Support on macOS, and on other
// systems in $XDG_CONFIG_HOME, or ~/.config when that is unset or not an absolute path.
juce::File settingsFolder();

// The folder for per-user settings files on Linux and other XDG systems:
// $XDG_CONFIG_HOME, or ~/.config when that is unset or not an absolute path.
juce::File configHome();
} // namespace qf
