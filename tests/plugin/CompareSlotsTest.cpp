#include "FactoryPresets.h"
#include "MultibandProcessor.h"
#include "ProcessorAccess.h"
#include "PreviousReleaseStateReader.h"

#include <gtest/gtest.h>

namespace
{
using Slot = CompareSlots::Slot;

using processoraccess::load;
using processoraccess::savedState;
using processoraccess::set;
using processoraccess::value;

// A processor comparing two settings: A with ratio 3 and thr2 -20, B with ratio 7 and
// thr2 -35, B active.
void compareTwoSettings (MultibandProcessor& p)
{
    set (p, "ratio", 3.0f);
    set (p, "thr2", -20.0f);
    p.compareSlots().switchTo (Slot::b);
    set (p, "ratio", 7.0f);
    set (p, "thr2", -35.0f);
}

TEST (CompareSlots, BothSlotsSurviveSavingAndLoading)
{
    MultibandProcessor saved, reopened;
    compareTwoSettings (saved);
    load (reopened, savedState (saved));

    EXPECT_EQ (reopened.compareSlots().active(), Slot::b);
    EXPECT_FLOAT_EQ (value (reopened, "ratio"), 7.0f);
    EXPECT_FLOAT_EQ (value (reopened, "thr2"), -35.0f);
    reopened.compareSlots().switchTo (Slot::a);
    EXPECT_FLOAT_EQ (value (reopened, "ratio"), 3.0f);
    EXPECT_FLOAT_EQ (value (reopened, "thr2"), -20.0f);
    reopened.compareSlots().switchTo (Slot::b);
    EXPECT_FLOAT_EQ (value (reopened, "ratio"), 7.0f);

    // Saving again gives the same bytes: nothing is lost or doubled on the way.
    EXPECT_EQ (savedState (reopened), savedState (saved));
}

TEST (CompareSlots, StateFromBeforeTheSlotsLoadsWithBEqualToA)
{
    MultibandProcessor p;
    compareTwoSettings (p);
    const auto old = juce::parseXML ("<QFMultiband><PARAM id=\"ratio\" value=\"2.5\"/><PARAM id=\"thr5\" value=\"-12\"/></QFMultiband>");
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*old, block);
    load (p, block);

    EXPECT_EQ (p.compareSlots().active(), Slot::a);
    const auto a = ParameterSnapshot::capture (p.apvts);
    p.compareSlots().switchTo (Slot::b);
    EXPECT_FLOAT_EQ (value (p, "ratio"), 2.5f);
    EXPECT_FLOAT_EQ (value (p, "thr5"), -12.0f);
    const auto b = ParameterSnapshot::capture (p.apvts);
    ASSERT_EQ (a.entries.size(), b.entries.size());
    for (size_t i = 0; i < a.entries.size(); ++i)
        EXPECT_FLOAT_EQ (a.entries[i].value, b.entries[i].value) << a.entries[i].id;
}

TEST (CompareSlots, PreviousReleaseLoadsTheActiveSettingsOfANewState)
{
    MultibandProcessor saved, old;
    compareTwoSettings (saved);
    const auto block = savedState (saved);
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    ASSERT_TRUE (text.contains ("<COMPARE")); // the held slot is in there

    ASSERT_TRUE (previousrelease::read (old.apvts, block.getData(), (int) block.getSize()));
    for (const auto& parameter : params::all())
        EXPECT_EQ (value (old, parameter.id.c_str()), value (saved, parameter.id.c_str())) << parameter.id;
}

TEST (CompareSlots, SwitchAndCopyAreOneStepEach)
{
    MultibandProcessor p;
    auto& history = p.editHistory();
    compareTwoSettings (p);

    p.compareSlots().copy (Slot::b); // B over A: both now ratio 7
    p.compareSlots().switchTo (Slot::a);
    EXPECT_FLOAT_EQ (value (p, "ratio"), 7.0f);

    ASSERT_TRUE (history.undo()); // the switch
    EXPECT_EQ (p.compareSlots().active(), Slot::b);
    ASSERT_TRUE (history.undo()); // the copy
    p.compareSlots().switchTo (Slot::a);
    EXPECT_FLOAT_EQ (value (p, "ratio"), 3.0f);

    // Copying the held slot over the active one moves the parameters.
    p.compareSlots().copy (Slot::b);
    EXPECT_FLOAT_EQ (value (p, "ratio"), 7.0f);
    EXPECT_FLOAT_EQ (value (p, "thr2"), -35.0f);
    ASSERT_TRUE (history.undo());
    EXPECT_FLOAT_EQ (value (p, "ratio"), 3.0f);
}
} // namespace

// Bypass and solo are for listening: switching slots, copying them and loading presets
// leave them as they are, and they never mark a preset modified.
TEST (CompareSlots, ListeningAidsStayAcrossSlotsAndPresetsAndModifyNothing)
{
    MultibandProcessor p;
    p.compareSlots().loadPreset (findFactoryPreset ("Drum Bus Punch")->snapshot(), "Drum Bus Punch", false);
    set (p, "bypass", 1.0f);
    set (p, "solo2", 1.0f);
    EXPECT_FALSE (p.compareSlots().activeIsModified());

    p.compareSlots().switchTo (Slot::b);
    set (p, "ratio", 7.0f);
    p.compareSlots().switchTo (Slot::a);
    p.compareSlots().copy (Slot::a);
    p.compareSlots().loadPreset (findFactoryPreset ("Init")->snapshot(), "Init", false);
    EXPECT_FLOAT_EQ (value (p, "bypass"), 1.0f);
    EXPECT_FLOAT_EQ (value (p, "solo2"), 1.0f);
    EXPECT_FALSE (p.compareSlots().activeIsModified());

    // Nor does a state's held slot carry them.
    const auto held = p.compareSlots().toXml();
    for (const auto* id : { "bypass", "solo1", "solo2" })
        EXPECT_EQ (held->getChildByAttribute ("id", id), nullptr) << id;
}
