#pragma once

#include "toolkit/Palette.h"

// Warnings and gain reduction in the plug-in's own views.
inline const juce::Colour kOrange { 0xffff9f43 };
