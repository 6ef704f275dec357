#pragma once

#include <juce_core/juce_core.h>

// A new folder under the system's temporary folder, created and claimed in one step
// (mkdtemp): ctest runs test cases side by side in separate processes, and two that both
// found the same name free would share, and delete, one folder.
juce::File createTemporaryFolder (const char* prefix);
