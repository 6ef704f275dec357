#include "RendererPresets.h"

#include "BoundedRead.h"
#include "FactoryPresets.h"
#include "MultibandProcessor.h"
#include "PresetLibrary.h"
#include "SavedState.h"

juce::String RendererPresets::list()
{
    juce::String text ("factory presets:\n");
    for (const auto& preset : factoryPresets())
        text << "  " << juce::String (preset.name).paddedRight (' ', 20) << preset.purpose << "\n";
    const PresetLibrary library;
    text << "user presets (" << PresetLibrary::defaultFolder().getFullPathName() << "):\n";
    for (const auto& name : library.names())
        text << "  " << name << "\n";
    return text;
}

std::optional<Failure> RendererPresets::find (const juce::String& name, MultibandProcessor& processor, ParameterSnapshot& settings)
{
    if (const auto* factory = findFactoryPreset (name))
    {
        settings = factory->snapshot();
        return std::nullopt;
    }
    const PresetLibrary library;
    if (! library.names().contains (name))
    {
        juce::StringArray names;
        for (const auto& preset : factoryPresets())
            names.add (preset.name);
        names.addArray (library.names());
        return Failure::usage ("--preset '" + name + "': no such preset; the presets are: " + names.joinIntoString (", "));
    }
    const auto file = library.storedFile (name);
    const auto result = library.load (name, processor.apvts, settings);
    if (result.failed())
        return Failure::io (file, result.getErrorMessage());
    // The window passes over a value it cannot use, and clamps one out of range, as it
    // does for a host's saved state; a render must not guess.
    juce::MemoryBlock bytes;
    if (qf::boundedread::readRegular (file, PresetLibrary::kMaxFileBytes, bytes).wasOk())
        if (const auto bad = savedstate::findBadValue (processor.apvts, bytes.getData(), (int) bytes.getSize()); bad.isNotEmpty())
            return Failure::io (file, "preset is damaged: " + bad);
    return std::nullopt;
}

void RendererPresets::apply (const ParameterSnapshot& settings, const juce::String& name, MultibandProcessor& processor)
{
    // As the window's menu loads it: a snapshot's strip then names it.
    processor.compareSlots().loadPreset (settings, name, findFactoryPreset (name) == nullptr);
}
