#pragma once

#include "MultibandProcessor.h"

// Feeds arbitrary bytes to the processor's setStateInformation as a host restoring a
// damaged or foreign project would, then checks what must still hold: every parameter in
// range, the state the processor then writes reloads to the same values, and audio stays
// finite. Message thread; one instance serves many inputs.
class SavedStateHarness
{
public:
    SavedStateHarness();

    // Empty when every check held; otherwise what failed.
    juce::String check (const void* data, size_t size);

private:
    juce::String roundTripFailure();
    juce::String audioFailure();

    MultibandProcessor processor;
    MultibandProcessor reloaded;
    juce::MemoryBlock defaults;
    juce::AudioBuffer<float> block;
};
