#pragma once

#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The JUCE parameter of a table entry: a choice with its texts, or a number with its range,
// label and, for a level that can be off, the "OFF" text; its version hint from the release
// that brought it.
namespace parameterlayout
{
std::unique_ptr<juce::RangedAudioParameter> make (const params::Parameter& parameter);
} // namespace parameterlayout
