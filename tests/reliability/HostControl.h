#pragma once

#include "MultibandProcessor.h"

#include <random>

// Sets parameters the way a host does: through the normalised value, notifying listeners.
namespace hostcontrol
{
// value is in the parameter's own units; a choice takes its index.
void set (MultibandProcessor& processor, const juce::String& id, float value);
void setNormalised (MultibandProcessor& processor, const juce::String& id, float normalised);

// The most gain the parameters allow: every band at +12 with "All Bands" at +24, dry at
// +6, output at +12 and thresholds at 0 dB so nothing is compressed away.
void loudest (MultibandProcessor& processor);

// Every parameter at a random normalised value.
void randomise (MultibandProcessor& processor, std::mt19937& rng);

// The highest output peak the loudest settings allow, relative to the input peak: the
// parameter ceiling (+37 dB) plus 6 dB for the crossovers' phase shifts, which can raise
// the peak of a sum of bands above that of the input.
float loudestGainBound();
} // namespace hostcontrol
