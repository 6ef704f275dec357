#pragma once

#include "ParameterSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The user's presets: one file per preset, in the saved-state format, named after the
// preset. Message thread (or the renderer's only thread).
class PresetLibrary
{
public:
    static constexpr const char* kExtension = ".bwpreset";
    // A preset is a few kilobytes; anything far larger is not one.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // $XDG_CONFIG_HOME/Quillfen Audio/Braidwell/Presets (~/.config when it is unset), or
    // Application Support/Quillfen Audio/Braidwell/Presets in the user's Library on macOS.
    static juce::File defaultFolder();

    explicit PresetLibrary (juce::File folder = defaultFolder());

    // Why name cannot be a user preset's name, or an empty string when it can: names
    // become file names, so nothing that could leave the folder or hide the file.
    static juce::String nameProblem (const juce::String& name);

    // Why a new preset cannot be saved under name, or an empty string when it can: what
    // nameProblem says, and a factory preset's name in any letter case ("init").
    static juce::String saveNameProblem (const juce::String& name);

    // The stored preset that saving under name replaces: the one of that name, or of a
    // name that differs only in letter case (a user reads "live vocal" and "Live Vocal"
    // as one name, and some file systems hold them as one file). Empty when there is none.
    juce::String presetNamed (const juce::String& name) const;

    // The stored presets' names, sorted without regard to case.
    juce::StringArray names() const;

    // Writes a preset through a temporary file, replacing the one presetNamed finds.
    juce::Result save (const juce::String& name, const ParameterSnapshot& settings) const;

    // Reads a stored preset. A damaged or foreign file fails with a reason and leaves
    // settings alone; values load as a saved state's do.
    juce::Result load (const juce::String& name, const juce::AudioProcessorValueTreeState& apvts, ParameterSnapshot& settings) const;

    juce::Result remove (const juce::String& name) const;

    // Reads any file in the preset format.
    static juce::Result readFile (const juce::File& file, const juce::AudioProcessorValueTreeState& apvts, ParameterSnapshot& settings);

    juce::File fileFor (const juce::String& name) const;

private:
    juce::File folder;
};
