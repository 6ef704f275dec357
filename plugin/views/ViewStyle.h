#pragma once

#include "Palette.h"
#include "ParameterTable.h"

// Colours and captions of the plug-in's own views.

// Warnings and gain reduction.
inline const juce::Colour kOrange { 0xffff9f43 };
// Gain reduction as the graph and the reduction history draw it, over a panel.
inline const juce::Colour kReduction = kOrange.withAlpha ((juce::uint8) 0xcc);
// A band's two detector channels where their reductions are drawn apart: the first in the
// reduction's own orange, the second in a violet no other reading uses. Their fills take
// kReduction's alpha.
inline const juce::Colour kChannelInk[2] = { kOrange, juce::Colour (0xffc58bff) };
inline constexpr const char* kChannelInkNames[2] = { "orange", "violet" };

// Band captions in the graph and under the knob columns, bands 1 to 5.
inline constexpr const char* kBandCaptions[params::kNumBands] = { "LOW", "LO MID", "MID", "HI MID", "HIGH" };
