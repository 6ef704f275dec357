#pragma once

#include "AudioData.h"

#include <juce_core/juce_core.h>

// A short built-in mix with something in every band (kick, bass, a sustained pad and
// hi-hats), and the settings that make every band compress audibly. The same every time.
class DemoMix
{
public:
    static constexpr double kSampleRate = 48000.0;
    static constexpr double kSeconds = 6.0;

    static AudioData make();

    // "ID=VALUE" assignments, applied like --set.
    static juce::StringArray settings();
};
