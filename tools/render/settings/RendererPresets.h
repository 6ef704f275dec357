#pragma once

#include "Failure.h"

#include "ParameterSnapshot.h"

#include <optional>

class MultibandProcessor;

// The presets as the renderer sees them: the factory presets first, then the user's, by
// name, as in the window's preset menu.
class RendererPresets
{
public:
    // One line per preset: its name and, for a factory preset, what it is for.
    static juce::String list();

    // The settings of the named preset; an unknown name is a usage failure that lists the
    // names, and a damaged file an input failure.
    static std::optional<Failure> find (const juce::String& name, MultibandProcessor& processor, ParameterSnapshot& settings);

    // Sets every parameter the preset names, as loading it in the window does.
    static void apply (const ParameterSnapshot& settings, const juce::String& name, MultibandProcessor& processor);
};
