#include "PresetLibrary.h"

#include "BoundedRead.h"
#include "FactoryPresets.h"
#include "SavedState.h"
#include "SettingsFolder.h"
#include "StateRevision.h"

#include <filesystem>

namespace
{
constexpr int kMaxNameLength = 64;
} // namespace

juce::File PresetLibrary::defaultFolder()
{
    return qf::settingsFolder().getChildFile ("Braidwell").getChildFile ("Presets");
}

PresetLibrary::PresetLibrary (juce::File presetFolder) : folder (std::move (presetFolder)) {}

juce::String PresetLibrary::nameProblem (const juce::String& name)
{
    if (name.trim().isEmpty())
        return "a preset needs a name";
    if (name != name.trim())
        return "a preset name cannot start or end with a space";
    if (name.length() > kMaxNameLength)
        return "a preset name has at most " + juce::String (kMaxNameLength) + " characters";
    if (name.startsWithChar ('.'))
        return "a preset name cannot start with a dot";
    for (auto c : name)
        if (c < 0x20 || c == 0x7f || juce::String ("/\\:*?\"<>|").containsChar (c))
            return "a preset name cannot hold control characters or any of / \\ : * ? \" < > |";
    if (findFactoryPreset (name) != nullptr)
        return "\"" + name + "\" is a factory preset";
    return {};
}

juce::String PresetLibrary::saveNameProblem (const juce::String& name)
{
    if (const auto problem = nameProblem (name); problem.isNotEmpty())
        return problem;
    for (const auto& preset : factoryPresets())
        if (name.equalsIgnoreCase (preset.name))
            return "\"" + juce::String (preset.name) + "\" is a factory preset";
    return {};
}

juce::String PresetLibrary::presetNamed (const juce::String& name) const
{
    if (storedFile (name).existsAsFile())
        return name;
    for (const auto& stored : names())
        if (stored.equalsIgnoreCase (name))
            return stored;
    return {};
}

juce::File PresetLibrary::fileFor (const juce::String& name) const { return folder.getChildFile (name + kExtension); }

juce::Array<juce::File> PresetLibrary::presetFiles() const
{
    // The pattern matches the extension in any letter case.
    return folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + kExtension);
}

juce::String PresetLibrary::listedName (const juce::File& file)
{
    const auto stem = file.getFileNameWithoutExtension();
    return findFactoryPreset (stem) != nullptr ? stem + kFactoryNamedSuffix : stem;
}

juce::File PresetLibrary::storedFile (const juce::String& name) const
{
    if (fileFor (name).existsAsFile())
        return fileFor (name);
    for (const auto& file : presetFiles())
        if (listedName (file) == name)
            return file;
    return fileFor (name);
}

juce::StringArray PresetLibrary::names() const
{
    juce::StringArray result;
    for (const auto& file : presetFiles())
        if (const auto name = listedName (file); nameProblem (name).isEmpty())
            result.addIfNotAlreadyThere (name);
    result.sortNatural();
    return result;
}

juce::Result PresetLibrary::save (const juce::String& name, const ParameterSnapshot& settings) const
{
    if (const auto problem = saveNameProblem (name); problem.isNotEmpty())
        return juce::Result::fail (problem);
    if (! folder.createDirectory())
        return juce::Result::fail ("cannot create the preset folder " + folder.getFullPathName());

    juce::XmlElement document (savedstate::kRootType);
    settings.addTo (document);
    juce::MemoryBlock bytes;
    savedstate::write (document, bytes);
    // replaceWithData writes a temporary file beside the target and renames it over.
    const auto replaced = presetNamed (name);
    const auto old = replaced.isNotEmpty() ? storedFile (replaced) : juce::File();
    if (! fileFor (name).replaceWithData (bytes.getData(), bytes.getSize()))
        return juce::Result::fail ("cannot write " + fileFor (name).getFullPathName());
    // Renamed in its letter case, or its file in another: the old file goes once the new one
    // is written, unless the file system holds both spellings as one file.
    if (replaced.isNotEmpty() && old != fileFor (name))
    {
        std::error_code error;
        if (! std::filesystem::equivalent (old.getFullPathName().toStdString(), fileFor (name).getFullPathName().toStdString(), error)
            && ! error && ! old.deleteFile())
            return juce::Result::fail ("saved, but cannot delete " + old.getFullPathName());
    }
    return juce::Result::ok();
}

juce::Result PresetLibrary::readFile (const juce::File& file, const juce::AudioProcessorValueTreeState& apvts, ParameterSnapshot& settings)
{
    const auto shown = "\"" + file.getFileNameWithoutExtension() + "\"";
    if (! file.existsAsFile())
        return juce::Result::fail (shown + " does not exist");
    // A FIFO would block the window until something writes to it, and a device never ends.
    juce::MemoryBlock bytes;
    if (const auto read = qf::boundedread::readRegular (file, PresetLibrary::kMaxFileBytes, bytes); read.failed())
        return juce::Result::fail (shown + " " + read.getErrorMessage());
    const auto document = savedstate::parse (bytes.getData(), (int) bytes.getSize());
    if (document == nullptr)
        return juce::Result::fail (shown + " is damaged or not a Braidwell preset");
    if (ParameterSnapshot::fromXml (*document, apvts).entries.empty())
        return juce::Result::fail (shown + " holds no Braidwell settings");
    staterevision::migrate (*document, apvts);
    settings = ParameterSnapshot::fromXml (*document, apvts);
    return juce::Result::ok();
}

juce::Result PresetLibrary::load (const juce::String& name, const juce::AudioProcessorValueTreeState& apvts, ParameterSnapshot& settings) const
{
    if (const auto problem = nameProblem (name); problem.isNotEmpty())
        return juce::Result::fail (problem);
    return readFile (storedFile (name), apvts, settings);
}

juce::Result PresetLibrary::remove (const juce::String& name) const
{
    if (const auto problem = nameProblem (name); problem.isNotEmpty())
        return juce::Result::fail (problem);
    const auto file = storedFile (name);
    if (! file.existsAsFile())
        return juce::Result::fail ("\"" + name + "\" does not exist");
    if (! file.deleteFile())
        return juce::Result::fail ("cannot delete " + file.getFullPathName());
    return juce::Result::ok();
}
