#pragma once

#include "ParameterSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The user's presets: one file per preset, in the saved-state format, named after the
// preset. Message thread (or the renderer's only thread).
class PresetLibrary
{
public:
    static constexpr const char* kExtension = ".bwpreset";
    // Added to the name of a user preset whose file has a factory preset's name ("Init",
    // placed by hand or kept from a release without the factory preset), so that it is
    // listed and loads, apart from the factory one: "Init (user)".
    static constexpr const char* kFactoryNamedSuffix = " (user)";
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

    // The stored presets' names, sorted without regard to case: one per file with the
    // extension in any letter case, a factory preset's name with kFactoryNamedSuffix.
    juce::StringArray names() const;

    // The file a listed name loads: its own file, or the one names() lists under it.
    juce::File storedFile (const juce::String& name) const;

    // Writes a preset through a temporary file, replacing the one presetNamed finds.
    juce::Result save (const juce::String& name, const ParameterSnapshot& settings) const;

    // Reads a stored preset: the settings it names (a preset of revision 1 names, for those
    // it does not, the values apvts holds). A damaged or foreign file fails with a reason
    // and leaves settings alone; values load as a saved state's do.
    juce::Result load (const juce::String& name, const juce::AudioProcessorValueTreeState& apvts, ParameterSnapshot& settings) const;

    juce::Result remove (const juce::String& name) const;

    // Reads any file in the preset format.
    static juce::Result readFile (const juce::File& file, const juce::AudioProcessorValueTreeState& apvts, ParameterSnapshot& settings);

    // Where a preset of this name is written.
    juce::File fileFor (const juce::String& name) const;

private:
    juce::Array<juce::File> presetFiles() const;
    static juce::String listedName (const juce::File& file);

    juce::File folder;
};
