#pragma once

#include <juce_core/juce_core.h>

// The size a streaming writer leaves in a RIFF or RF64 chunk when it cannot seek back to
// fill it in: "unknown, read to the end".
constexpr juce::uint32 kRiffUnknownSize = 0xffffffff;
