#pragma once

#include <juce_core/juce_core.h>

namespace qf
{
// The largest settings file JUCE's PropertiesFile is let read: an app's holds its audio
// set-up and a plug-in state, a few kilobytes.
inline constexpr size_t kMaxPropertiesFileBytes = 1 << 20;

// Why JUCE's PropertiesFile must not read the settings file at this path, or an empty
// string when it may (or when there is none). JUCE reads it whole, parses it with its
// recursive XML parser, and parses again every value that holds XML (an audio set-up):
// so the file must be a regular file within the size limit, in UTF-8, XML within
// xmlProblem's bounds with JUCE's "PROPERTIES" root, and so must each value written as
// XML text.
juce::String propertiesFileProblem (const juce::File& file);
} // namespace qf
