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

// The factory presets as hosts list them, as programs (VST3) and presets (LV2), under the
// names the window shows, in menu order. (Hosts keep a program's number or a preset's
// address, not its name: "Init" was listed as "Default" before.)
struct HostProgram
{
    const char* name;
    const FactoryPreset* preset;
};

const std::vector<HostProgram>& hostPrograms();
