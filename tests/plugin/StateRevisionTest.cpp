// Saved states by revision: what a state, a held A/B slot or a preset that does not name a
// parameter gives it, and the states of every earlier release loading as they did.
#include "MultibandProcessor.h"
#include "PresetLibrary.h"
#include "PreviousReleaseStateReader.h"
#include "ProcessorAccess.h"
#include "SavedState.h"
#include "StateRevision.h"
#include "SyntheticParameters.h"
#include "SyntheticProcessor.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using processoraccess::load;
using processoraccess::savedState;
using processoraccess::set;
using processoraccess::stateOf;
using processoraccess::value;

// Settings and listening aids away from their defaults.
void moveAway (MultibandProcessor& p)
{
    for (const auto& [id, v] : std::initializer_list<std::pair<const char*, float>> {
             { "thr4", -40.0f }, { "ratio", 8.0f }, { "auto", 1.0f }, { "xo2", 600.0f }, { "bypass", 1.0f }, { "solo2", 1.0f } })
        set (p, id, v);
}

// A state's document with the revision attribute, or none for nullptr.
juce::String document (const char* revision, const juce::String& children)
{
    const juce::String attribute = revision == nullptr ? juce::String() : " revision=\"" + juce::String (revision) + "\"";
    return "<QFMultiband" + attribute + ">" + children + "</QFMultiband>";
}

std::vector<float> allValues (MultibandProcessor& p)
{
    std::vector<float> values;
    for (const auto& parameter : params::all())
        values.push_back (value (p, parameter.id.c_str()));
    return values;
}

// What the attribute says, and what a parameter a state does not name is then given.
struct RevisionCase
{
    const char* attribute;
    int revision;
    bool unnamedTakeDefaults;
};
const RevisionCase kRevisions[] = {
    { nullptr, 1, false }, { "1", 1, false },  { "x", 1, false },    { "", 1, false },    { "0", 1, false },
    { "-2", 1, false },    { "1.5", 1, false }, { "nan", 1, false }, { "2", 2, true },    { " 2 ", 2, true },
    { "2.0", 2, true },    { "3", 3, true },    { "99", 3, true },   { "1e300", 3, true },
};

// A state of the current revision sets every setting: what it does not name takes its
// default, so it sounds as it was saved whatever the instance held. A state without the
// revision (every earlier release's) keeps what it does not name, as those releases did. A
// revision the attribute does not give as a whole number counts as the first; a newer one
// is read as ours. Either way the listening aids keep their values.
TEST (StateRevision, UnnamedSettingsTakeTheirDefaultsFromTheSecondRevisionOn)
{
    for (const auto& c : kRevisions)
    {
        SCOPED_TRACE (c.attribute == nullptr ? "no attribute" : c.attribute);
        const auto xml = document (c.attribute, "<PARAM id=\"thr2\" value=\"-6\"/>");
        EXPECT_EQ (staterevision::of (*juce::parseXML (xml)), c.revision);
        MultibandProcessor p;
        moveAway (p);
        load (p, stateOf (xml));
        EXPECT_FLOAT_EQ (value (p, "thr2"), -6.0f);
        EXPECT_FLOAT_EQ (value (p, "thr4"), c.unnamedTakeDefaults ? 0.0f : -40.0f);
        EXPECT_FLOAT_EQ (value (p, "ratio"), c.unnamedTakeDefaults ? 4.0f : 8.0f);
        EXPECT_FLOAT_EQ (value (p, "auto"), c.unnamedTakeDefaults ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ (value (p, "xo2"), c.unnamedTakeDefaults ? 800.0f : 600.0f);
        EXPECT_FLOAT_EQ (value (p, "bypass"), 1.0f);
        EXPECT_FLOAT_EQ (value (p, "solo2"), 1.0f);

        // Saved again, it says ours, and loads as it did.
        const auto again = savedState (p);
        EXPECT_EQ (juce::AudioProcessor::getXmlFromBinary (again.getData(), (int) again.getSize())->getStringAttribute ("revision"), "2");
        MultibandProcessor reopened;
        load (reopened, again);
        EXPECT_EQ (allValues (reopened), allValues (p));
    }
}

// The held slot goes through the same step: from the second revision on, a setting it does
// not name takes its default; before, it took the active slot's value.
TEST (StateRevision, AHeldSlotsUnnamedSettingsTakeTheirDefaultsFromTheSecondRevisionOn)
{
    for (const auto& c : kRevisions)
    {
        SCOPED_TRACE (c.attribute == nullptr ? "no attribute" : c.attribute);
        MultibandProcessor p;
        moveAway (p);
        load (p, stateOf (document (c.attribute, "<PARAM id=\"ratio\" value=\"3\"/><PARAM id=\"thr2\" value=\"-20\"/>"
                                                 "<COMPARE active=\"A\"><PARAM id=\"thr2\" value=\"-35\"/><PARAM id=\"xo1\" value=\"nan\"/></COMPARE>")));
        p.compareSlots().switchTo (CompareSlots::Slot::b);
        EXPECT_FLOAT_EQ (value (p, "thr2"), -35.0f);
        EXPECT_FLOAT_EQ (value (p, "ratio"), c.unnamedTakeDefaults ? 4.0f : 3.0f);
        EXPECT_FLOAT_EQ (value (p, "thr4"), c.unnamedTakeDefaults ? 0.0f : -40.0f);
        EXPECT_FLOAT_EQ (value (p, "xo1"), 160.0f) << "a value that is no number names nothing";
        EXPECT_FLOAT_EQ (value (p, "bypass"), 1.0f);
        EXPECT_FLOAT_EQ (value (p, "solo2"), 1.0f);
    }
}

// A user preset goes through it too; loading one never touches the listening aids.
TEST (StateRevision, APresetsUnnamedSettingsTakeTheirDefaultsAndTheListeningAidsStay)
{
    const auto folder = createTemporaryFolder ("presets");
    const PresetLibrary library (folder);
    for (const auto& c : kRevisions)
    {
        SCOPED_TRACE (c.attribute == nullptr ? "no attribute" : c.attribute);
        const auto bytes = stateOf (document (c.attribute, "<PARAM id=\"thr1\" value=\"-18\"/><PARAM id=\"bypass\" value=\"0\"/>"));
        ASSERT_TRUE (library.fileFor ("Partial").replaceWithData (bytes.getData(), bytes.getSize()));
        MultibandProcessor p;
        moveAway (p);
        ParameterSnapshot settings;
        ASSERT_TRUE (library.load ("Partial", p.apvts, settings).wasOk());
        p.compareSlots().loadPreset (settings, "Partial", true);
        EXPECT_FLOAT_EQ (value (p, "thr1"), -18.0f);
        EXPECT_FLOAT_EQ (value (p, "thr4"), c.unnamedTakeDefaults ? 0.0f : -40.0f);
        EXPECT_FLOAT_EQ (value (p, "ratio"), c.unnamedTakeDefaults ? 4.0f : 8.0f);
        EXPECT_FLOAT_EQ (value (p, "bypass"), 1.0f);
        EXPECT_FLOAT_EQ (value (p, "solo2"), 1.0f);
        EXPECT_FALSE (p.compareSlots().activeIsModified());
    }

    // One saved now says its revision.
    MultibandProcessor p;
    ASSERT_TRUE (library.save ("Now", ParameterSnapshot::capture (p.apvts)).wasOk());
    juce::MemoryBlock saved;
    ASSERT_TRUE (library.fileFor ("Now").loadFileAsData (saved));
    EXPECT_EQ (juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize())->getStringAttribute ("revision"), "2");
    folder.deleteRecursively();
}

// The case the revisions are for: a later release adds a setting, whose default sounds as
// before it. A state or preset of an earlier release does not name it, and gives it its
// default whatever the instance held; what it does not name of its own release's
// parameters it leaves as that release did.
TEST (StateRevision, AnEarlierReleasesStateOrPresetGivesALaterSettingItsDefault)
{
    SyntheticProcessor later (synthetic::tableWith ({ &synthetic::kLaterNumber }));
    auto& apvts = later.state;
    const auto setTo = [&apvts] (const char* id, float v) {
        auto* p = apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    };
    const auto valueOf = [&apvts] (const char* id) { return apvts.getRawParameterValue (id)->load(); };
    const auto earlier = stateOf (document (nullptr, "<PARAM id=\"thr2\" value=\"-6\"/>"));
    for (const auto* step : { "state", "preset" })
    {
        SCOPED_TRACE (step);
        setTo ("tilt", 5.0f);
        setTo ("thr4", -40.0f);
        if (std::string (step) == "state")
        {
            ASSERT_TRUE (savedstate::read (apvts, earlier.getData(), (int) earlier.getSize()));
            EXPECT_FLOAT_EQ (valueOf ("thr2"), -6.0f);
            EXPECT_FLOAT_EQ (valueOf ("thr4"), -40.0f);
            EXPECT_FLOAT_EQ (valueOf ("tilt"), 1.5f);
            continue;
        }
        const auto folder = createTemporaryFolder ("presets");
        const auto file = folder.getChildFile ("Earlier.bwpreset");
        ASSERT_TRUE (file.replaceWithData (earlier.getData(), earlier.getSize()));
        ParameterSnapshot settings;
        ASSERT_TRUE (PresetLibrary::readFile (file, apvts, settings).wasOk());
        const auto loaded = settings.completed (apvts);
        EXPECT_FLOAT_EQ (*loaded.find ("thr2"), -6.0f);
        EXPECT_FLOAT_EQ (*loaded.find ("thr4"), -40.0f);
        EXPECT_FLOAT_EQ (*loaded.find ("tilt"), 1.5f);
        folder.deleteRecursively();
    }
}

juce::MemoryBlock fileBytes (const char* path)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (juce::File (path).loadFileAsData (bytes)) << path;
    return bytes;
}

// The plug-in's state inside an LV2 session: JUCE's base64 under its state key.
juce::MemoryBlock lv2SessionState (const char* path)
{
    const auto turtle = juce::File (path).loadFileAsString();
    const auto encoded = turtle.fromFirstOccurrenceOf (":StateString> \"", false, false).upToFirstOccurrenceOf ("\"", false, false);
    juce::MemoryBlock bytes;
    EXPECT_TRUE (bytes.fromBase64Encoding (encoded)) << path;
    return bytes;
}

// The states of the earlier releases load bit for bit as those releases loaded them (the
// previous release's reader, frozen), over any instance, and their held slot is theirs.
TEST (StateRevision, StatesOfEveryEarlierReleaseLoadAsTheyDid)
{
    const struct { const char* name; juce::MemoryBlock bytes; } fixtures[] = {
        { "the first release's VST3 state", fileBytes (BRAIDWELL_VST3_STATE_1_0_0) },
        { "a session of the JUCE-wrapped LV2 release", lv2SessionState (BRAIDWELL_PREVIOUS_LV2_STATE) },
    };
    for (const auto& fixture : fixtures)
    {
        SCOPED_TRACE (fixture.name);
        ASSERT_GT (fixture.bytes.getSize(), 100u);
        for (const bool moved : { false, true })
        {
            MultibandProcessor now, then;
            if (moved)
            {
                moveAway (now);
                moveAway (then);
            }
            if (moved)
                for (const auto& [id, v] : std::initializer_list<std::pair<const char*, float>> { { "stereo", 2.0f }, { "ratio3", 7.0f } })
                    set (now, id, v);
            load (now, fixture.bytes);
            ASSERT_TRUE (previousrelease::read (then.apvts, fixture.bytes.getData(), (int) fixture.bytes.getSize()));
            // The release's own parameters as it read them; a later release's at their
            // defaults, which sound as that release did.
            for (const auto& parameter : params::all())
            {
                const auto id = parameter.id.c_str();
                const float loaded = value (now, id), read = value (then, id);
                if (parameter.since() == params::kFirstRelease)
                    EXPECT_EQ (std::memcmp (&loaded, &read, sizeof (float)), 0) << id << " bit for bit";
                else
                    EXPECT_EQ (value (now, id), parameter.defaultValue()) << id;
            }
            MultibandProcessor fresh;
            EXPECT_NE (allValues (now), allValues (fresh)) << "the fixture's settings are not the defaults";
        }
    }

    // The VST3 state's held slot is the one it holds.
    MultibandProcessor p;
    const auto& bytes = fixtures[0].bytes;
    load (p, bytes);
    const auto held = ParameterSnapshot::fromXml (*juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize())->getChildByName ("COMPARE"), p.apvts);
    ASSERT_FALSE (held.entries.empty());
    for (const auto& entry : held.entries)
        EXPECT_EQ (*p.compareSlots().held().find (entry.id), entry.value) << entry.id;
    // What it could not name, a later release's settings, at their defaults.
    std::size_t later = 0;
    for (const auto& parameter : params::all())
        if (params::kFirstRelease < parameter.since() && ! params::isListeningAid (parameter.id))
        {
            ++later;
            ASSERT_TRUE (p.compareSlots().held().find (parameter.id).has_value()) << parameter.id;
            EXPECT_EQ (*p.compareSlots().held().find (parameter.id), parameter.defaultValue()) << parameter.id;
        }
    EXPECT_EQ (p.compareSlots().held().entries.size(), held.entries.size() + later);
}
} // namespace
