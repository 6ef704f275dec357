#include "SavedStateHarness.h"

#include "ParameterBounds.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int kBlockSize = 64;
constexpr double kSampleRate = 48000.0;
} // namespace

SavedStateHarness::SavedStateHarness() : block (2, kBlockSize)
{
    processor.getStateInformation (defaults);
    processor.prepareToPlay (kSampleRate, kBlockSize);
}

juce::String SavedStateHarness::check (const void* data, size_t size)
{
    // Each input starts from the same values, so a finding replays on its own.
    processor.setStateInformation (defaults.getData(), (int) defaults.getSize());

    // A host hands over at most what fits an int.
    const auto clipped = (int) std::min (size, (size_t) std::numeric_limits<int>::max());
    processor.setStateInformation (data, clipped);

    if (const auto bad = parameterbounds::violations (processor.apvts); bad.isNotEmpty())
        return "parameters out of range after loading:\n" + bad;
    if (const auto failure = roundTripFailure(); failure.isNotEmpty())
        return failure;
    return audioFailure();
}

juce::String SavedStateHarness::roundTripFailure()
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    reloaded.setStateInformation (saved.getData(), (int) saved.getSize());

    const auto before = parameterbounds::values (processor.apvts);
    const auto after = parameterbounds::values (reloaded.apvts);
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            return "the state written after loading does not reload: parameter " + juce::String ((int) i)
                   + " was " + juce::String (before[i], 9) + ", reloads as " + juce::String (after[i], 9);
    return {};
}

juce::String SavedStateHarness::audioFailure()
{
    for (int c = 0; c < block.getNumChannels(); ++c)
        for (int i = 0; i < kBlockSize; ++i)
            block.setSample (c, i, 0.5f * std::sin (0.05f * (float) i));

    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
    for (int c = 0; c < block.getNumChannels(); ++c)
        for (int i = 0; i < kBlockSize; ++i)
            if (! std::isfinite (block.getSample (c, i)))
                return "non-finite output after loading the state";
    return {};
}
