#pragma once

#include <juce_core/juce_core.h>

// The parameters as a plain-text table: ID, name, range, default, unit.
class ParameterListing
{
public:
    static juce::String format();
};
