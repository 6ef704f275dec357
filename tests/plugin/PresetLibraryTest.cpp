#include "FactoryPresets.h"
#include "MultibandProcessor.h"
#include "ProcessorAccess.h"
#include "PresetLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
struct ScratchPresets
{
    juce::TemporaryFile root { "presets" };
    PresetLibrary library { root.getFile().getChildFile ("Presets") };
    ~ScratchPresets() { root.getFile().deleteRecursively(); }
};

using processoraccess::stateOf;

TEST (PresetLibrary, FolderFollowsXdgConfigHome)
{
    const char* old = std::getenv ("XDG_CONFIG_HOME");
    const std::string previous = old != nullptr ? old : "";
    setenv ("XDG_CONFIG_HOME", "/srv/config", 1);
    EXPECT_EQ (PresetLibrary::defaultFolder().getFullPathName(), "/srv/config/Quillfen Audio/Braidwell/Presets");
    unsetenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (PresetLibrary::defaultFolder(),
               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Quillfen Audio/Braidwell/Presets"));
    if (old != nullptr)
        setenv ("XDG_CONFIG_HOME", previous.c_str(), 1);
}

TEST (PresetLibrary, OlderAndNewerPresetsLoadAsSavedStatesDo)
{
    // A newer version's preset names a parameter we lack; an older one (of the first
    // revision, without the attribute) lacks some of ours, which keep the instance's values
    // as the releases that wrote it read it.
    ScratchPresets scratch;
    MultibandProcessor p;
    const auto bytes = stateOf ("<QFMultiband><PARAM id=\"thr1\" value=\"-18\"/><PARAM id=\"sidechain\" value=\"1\"/>"
                                "<PARAM id=\"ratio\"/><PARAM id=\"lvl2\" value=\"99\"/></QFMultiband>");
    scratch.library.fileFor ("Future").getParentDirectory().createDirectory();
    scratch.library.fileFor ("Future").replaceWithData (bytes.getData(), bytes.getSize());
    auto* att = p.apvts.getParameter ("att3");
    att->setValueNotifyingHost (att->convertTo0to1 (77.0f));

    ParameterSnapshot settings;
    ASSERT_TRUE (scratch.library.load ("Future", p.apvts, settings).wasOk());
    // Every setting of the release that wrote it; a later release's are left to loading,
    // which gives them their defaults.
    std::size_t firstReleaseSettings = 0;
    for (const auto& parameter : params::all())
        firstReleaseSettings += parameter.since() == params::kFirstRelease && ! params::isListeningAid (parameter.id) ? 1u : 0u;
    EXPECT_EQ (settings.entries.size(), firstReleaseSettings) << "every setting";
    EXPECT_FLOAT_EQ (*settings.find ("thr1"), -18.0f);
    EXPECT_FLOAT_EQ (*settings.find ("ratio"), params::kRatio.defaultValue()); // no value: the default
    EXPECT_FLOAT_EQ (*settings.find ("lvl2"), 12.0f);                          // clamped to the range
    EXPECT_FLOAT_EQ (*settings.find ("att3"), 77.0f);                          // not named: as the instance has it
    EXPECT_FALSE (settings.find ("sidechain").has_value());

    // Loaded, it keeps what it does not name, and a later release's settings sound as the
    // release that wrote it did.
    auto* stereo = p.apvts.getParameter ("stereo");
    stereo->setValueNotifyingHost (stereo->convertTo0to1 (2.0f));
    p.compareSlots().loadPreset (settings, "Future", true);
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("thr1")->load(), -18.0f);
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("att3")->load(), 77.0f);
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("stereo")->load(), params::kStereo.defaultValue());
}

TEST (PresetLibrary, SavingReplacesWholeFilesAndListsNames)
{
    ScratchPresets scratch;
    MultibandProcessor p;
    ASSERT_TRUE (scratch.library.save ("b side", ParameterSnapshot::capture (p.apvts)).wasOk());
    ASSERT_TRUE (scratch.library.save ("A side", findFactoryPreset ("Five-Band Master")->snapshot()).wasOk());
    ASSERT_TRUE (scratch.library.save ("b side", findFactoryPreset ("Low-End Tightener")->snapshot()).wasOk());
    EXPECT_EQ (scratch.library.names(), juce::StringArray ({ "A side", "b side" }));

    ParameterSnapshot settings;
    ASSERT_TRUE (scratch.library.load ("b side", p.apvts, settings).wasOk());
    EXPECT_FLOAT_EQ (*settings.find ("xo1"), 120.0f);
    // Every setting: the listening aids (bypass and the five solos) are not settings.
    EXPECT_EQ (settings.entries.size(), (size_t) params::kNumParameters - 1 - params::kNumBands);
    EXPECT_TRUE (scratch.library.remove ("b side").wasOk());
    EXPECT_TRUE (scratch.library.remove ("b side").failed());
    EXPECT_EQ (scratch.library.names(), juce::StringArray ({ "A side" }));
}

TEST (PresetLibrary, NamesThatDifferOnlyInLetterCaseAreOneName)
{
    ScratchPresets scratch;
    MultibandProcessor p;
    ASSERT_TRUE (scratch.library.save ("Live Vocal", ParameterSnapshot::capture (p.apvts)).wasOk());
    EXPECT_EQ (scratch.library.presetNamed ("live VOCAL"), "Live Vocal");
    EXPECT_EQ (scratch.library.presetNamed ("Live Vocal"), "Live Vocal");
    EXPECT_TRUE (scratch.library.presetNamed ("Live Vocals").isEmpty());

    // Saved in another spelling, it replaces the preset and takes the new spelling.
    ASSERT_TRUE (scratch.library.save ("live vocal", findFactoryPreset ("Low-End Tightener")->snapshot()).wasOk());
    EXPECT_EQ (scratch.library.names(), juce::StringArray ({ "live vocal" }));
    ParameterSnapshot settings;
    ASSERT_TRUE (scratch.library.load ("live vocal", p.apvts, settings).wasOk());
    EXPECT_FLOAT_EQ (*settings.find ("xo1"), 120.0f);

    // A factory preset's name in any letter case is not a new preset's; a file of such a
    // name that an earlier release saved stays listed and loads.
    for (const auto* name : { "init", "INIT", "mix bus glue" })
    {
        EXPECT_TRUE (PresetLibrary::saveNameProblem (name).contains ("is a factory preset")) << name;
        EXPECT_TRUE (scratch.library.save (name, ParameterSnapshot::capture (p.apvts)).failed()) << name;
    }
    const auto older = stateOf ("<QFMultiband><PARAM id=\"thr1\" value=\"-9\"/></QFMultiband>");
    scratch.library.fileFor ("init").replaceWithData (older.getData(), older.getSize());
    EXPECT_EQ (scratch.library.names(), juce::StringArray ({ "init", "live vocal" }));
    ASSERT_TRUE (scratch.library.load ("init", p.apvts, settings).wasOk());
    EXPECT_FLOAT_EQ (*settings.find ("thr1"), -9.0f);
}

TEST (PresetLibrary, ListeningAidsAreNeitherSavedNorLoaded)
{
    ScratchPresets scratch;
    MultibandProcessor p;
    processoraccess::set (p, "bypass", 1.0f);
    processoraccess::set (p, "solo4", 1.0f);
    processoraccess::set (p, "thr4", -31.0f);
    ASSERT_TRUE (scratch.library.save ("Aids", ParameterSnapshot::capture (p.apvts)).wasOk());
    ParameterSnapshot settings;
    ASSERT_TRUE (scratch.library.load ("Aids", p.apvts, settings).wasOk());
    EXPECT_FLOAT_EQ (*settings.find ("thr4"), -31.0f);
    EXPECT_FALSE (settings.find ("bypass").has_value());
    EXPECT_FALSE (settings.find ("solo4").has_value());

    // A preset an earlier release saved with the plug-in bypassed loads without bypassing.
    const auto older = stateOf ("<QFMultiband><PARAM id=\"bypass\" value=\"1\"/><PARAM id=\"solo1\" value=\"1\"/>"
                                "<PARAM id=\"thr1\" value=\"-12\"/></QFMultiband>");
    scratch.library.fileFor ("Older").replaceWithData (older.getData(), older.getSize());
    MultibandProcessor fresh;
    ASSERT_TRUE (scratch.library.load ("Older", fresh.apvts, settings).wasOk());
    fresh.compareSlots().loadPreset (settings, "Older", true);
    EXPECT_FLOAT_EQ (processoraccess::value (fresh, "thr1"), -12.0f);
    EXPECT_FLOAT_EQ (processoraccess::value (fresh, "bypass"), 0.0f);
    EXPECT_FLOAT_EQ (processoraccess::value (fresh, "solo1"), 0.0f);
}

TEST (FactoryPresets, EveryPresetNamesRealParametersWithinTheirRanges)
{
    MultibandProcessor p;
    juce::StringArray names;
    for (const auto& preset : factoryPresets())
    {
        EXPECT_TRUE (PresetLibrary::nameProblem (preset.name).isNotEmpty()) << preset.name; // users cannot shadow it
        EXPECT_FALSE (names.contains (preset.name));
        names.add (preset.name);
        EXPECT_FALSE (juce::String (preset.purpose).containsAnyOf ("\r\n"));
        for (const auto& setting : preset.settings)
        {
            auto* parameter = p.apvts.getParameter (setting.id);
            ASSERT_NE (parameter, nullptr) << preset.name << " " << setting.id;
            const auto range = parameter->getNormalisableRange();
            EXPECT_GE (setting.value, range.start) << preset.name << " " << setting.id;
            EXPECT_LE (setting.value, range.end) << preset.name << " " << setting.id;
        }
    }
}
} // namespace

namespace
{
// Files a user or a copy between file systems made: each is listed under a name that
// loads it, and only it, and is deleted by that name.
TEST (PresetLibrary, EveryListedFileLoadsByItsListedName)
{
    const struct { const char* file; const char* listed; } cases[] = {
        { "Loud.BWPRESET", "Loud" },
        { "Soft.BwPreset", "Soft" },
        { "Init.bwpreset", "Init (user)" },
        { "Mix Bus Glue.BWPRESET", "Mix Bus Glue (user)" },
    };
    MultibandProcessor p;
    for (const auto& c : cases)
    {
        ScratchPresets scratch;
        const auto file = scratch.library.fileFor ("x").getSiblingFile (c.file);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        const auto bytes = stateOf ("<QFMultiband><PARAM id=\"thr1\" value=\"-18\"/></QFMultiband>");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        EXPECT_EQ (scratch.library.names(), juce::StringArray (c.listed)) << c.file;
        ParameterSnapshot settings;
        ASSERT_TRUE (scratch.library.load (c.listed, p.apvts, settings).wasOk()) << c.file;
        EXPECT_FLOAT_EQ (*settings.find ("thr1"), -18.0f) << c.file;
        ASSERT_TRUE (scratch.library.remove (c.listed).wasOk()) << c.file;
        EXPECT_FALSE (file.exists()) << c.file;
    }
}

// Saving over a preset whose file has its extension in capitals leaves one file, in the
// extension the library writes.
TEST (PresetLibrary, SavingOverAnUpperCaseFileLeavesOne)
{
    ScratchPresets scratch;
    MultibandProcessor p;
    const auto upper = scratch.library.fileFor ("x").getSiblingFile ("Loud.BWPRESET");
    ASSERT_TRUE (upper.getParentDirectory().createDirectory());
    const auto bytes = stateOf ("<QFMultiband><PARAM id=\"thr1\" value=\"-18\"/></QFMultiband>");
    ASSERT_TRUE (upper.replaceWithData (bytes.getData(), bytes.getSize()));

    ASSERT_TRUE (scratch.library.save ("Loud", ParameterSnapshot::capture (p.apvts)).wasOk());
    EXPECT_EQ (scratch.library.names(), juce::StringArray ("Loud"));
    EXPECT_FALSE (upper.exists());
    EXPECT_TRUE (scratch.library.fileFor ("Loud").existsAsFile());
}
} // namespace
