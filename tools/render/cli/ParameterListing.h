#pragma once

#include "ParameterTable.h"

#include <juce_core/juce_core.h>

#include <vector>

// The parameters as a plain-text table: ID, name, range (a choice's values), default, unit.
class ParameterListing
{
public:
    static juce::String format (const std::vector<params::Parameter>& parameters = params::all());
};
