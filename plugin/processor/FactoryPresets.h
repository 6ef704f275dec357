#pragma once

#include "ParameterSnapshot.h"

#include <vector>

// The presets that come with the plug-in: starting points for common mixing and mastering
// jobs. Each sets every parameter: the ones it names, and the defaults for the rest.
struct FactoryPreset
{
    struct Setting
    {
        const char* id;
        float value;
    };

    const char* name;
    const char* purpose; // one line, for the README and the menu's tooltip
    std::vector<Setting> settings;

    ParameterSnapshot snapshot() const;
};

// In menu order.
const std::vector<FactoryPreset>& factoryPresets();

// The factory preset of that name, or null.
const FactoryPreset* findFactoryPreset (const juce::String& name);

