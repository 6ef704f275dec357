#include "MultibandProcessor.h"
#include "ParameterLayout.h"
#include "PinnedParameters.h"
#include "SyntheticParameters.h"

#include <gtest/gtest.h>

namespace
{
juce::RangedAudioParameter& param (MultibandProcessor& p, const juce::String& id)
{
    auto* parameter = p.apvts.getParameter (id);
    if (parameter == nullptr)
        throw std::runtime_error (("no parameter " + id).toStdString());
    return *parameter;
}

// The first release's 41 parameters lead the host's list in their order, and every later
// parameter follows them.
TEST (ParameterLayout, TheFirstReleasesFortyOneIdsLeadInRegistrationOrder)
{
    MultibandProcessor p;
    juce::StringArray expected { "bypass" };
    for (int b = 1; b <= 5; ++b)
        for (auto prefix : { "thr", "att", "rel", "lvl", "byp", "solo" })
            expected.add (prefix + juce::String (b));
    expected.addArray ({ "xo1", "xo2", "xo3", "xo4", "ratio", "link", "auto", "dry", "out", "lvlall" });

    const auto& registered = p.getParameters();
    ASSERT_EQ (registered.size(), params::kNumParameters);
    ASSERT_EQ ((int) params::all().size(), params::kNumParameters);
    for (int i = 0; i < registered.size(); ++i)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (registered[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, juce::String (params::all()[(size_t) i].id));
        if (i < expected.size())
        {
            EXPECT_EQ (withId->paramID, expected[i]);
            EXPECT_EQ (withId->getVersionHint(), 1);
        }
        else
        {
            EXPECT_TRUE (params::kFirstRelease < params::all()[(size_t) i].since()) << withId->paramID;
        }
    }
    EXPECT_EQ (p.apvts.getParameter ("thr_1"), nullptr);
    EXPECT_EQ (p.apvts.getParameter ("Thr1"), nullptr);
}

// JUCE's version hint orders parameters in AU hosts: each parameter keeps its pinned one,
// and a later release's parameters carry their release's, above the first release's.
TEST (ParameterLayout, VersionHintsAreTheirReleases)
{
    MultibandProcessor p;
    for (const auto& pinned : kPinnedParameters)
        EXPECT_EQ (param (p, pinned.id).getVersionHint(), pinned.versionHint) << pinned.id;

    for (const auto& later : synthetic::membersOf ({ &synthetic::kLaterNumber, &synthetic::kLaterBandNumber }))
    {
        const auto made = parameterlayout::make (later);
        EXPECT_EQ (made->getVersionHint(), params::versionHint (synthetic::kLaterRelease)) << later.id;
        EXPECT_GT (made->getVersionHint(), 1) << later.id;
        EXPECT_EQ (made->paramID, juce::String (later.id));
    }
}

struct FloatCase
{
    const char* id;
    const char* name;
    float start, end, interval, skew, defaultValue;
    const char* label;
};

TEST (ParameterLayout, FloatRangesDefaultsAndLabels)
{
    const FloatCase cases[] = {
        { "thr1", "Low Thr", -60, 0, 0.1f, 1, 0, "dB" },
        { "att1", "Low Att", 0.1f, 200, 0.1f, 0.35f, 30, "ms" },
        { "att5", "High Att", 0.1f, 200, 0.1f, 0.35f, 2, "ms" },
        { "rel2", "LoMid Rel", 10, 2000, 1, 0.35f, 200, "ms" },
        { "rel5", "High Rel", 10, 2000, 1, 0.35f, 80, "ms" },
        { "att3", "Mid Att", 0.1f, 200, 0.1f, 0.35f, 10, "ms" },
        { "rel4", "HiMid Rel", 10, 2000, 1, 0.35f, 100, "ms" },
        { "lvl3", "Mid Level", -40, 12, 0.1f, 1, -40, "" },
        { "xo1", "Xover 1", 40, 300, 1, 0.5f, 160, "Hz" },
        { "xo2", "Xover 2", 300, 1500, 1, 0.5f, 800, "Hz" },
        { "xo3", "Xover 3", 1500, 6000, 1, 0.5f, 4000, "Hz" },
        { "xo4", "Xover 4", 6000, 16000, 1, 0.5f, 11000, "Hz" },
        { "ratio", "Ratio", 1.5f, 10, 0.1f, 0.5f, 4, "" },
        { "dry", "Dry", -40, 6, 0.1f, 1, 0, "dB" },
        { "out", "Output", -12, 12, 0.1f, 1, 0, "dB" },
        { "lvlall", "All Bands", -24, 24, 0.1f, 1, 0, "dB" },
    };
    MultibandProcessor p;
    for (const auto& c : cases)
    {
        auto* f = dynamic_cast<juce::AudioParameterFloat*> (&param (p, c.id));
        ASSERT_NE (f, nullptr) << c.id;
        EXPECT_EQ (f->getName (100), c.name);
        EXPECT_FLOAT_EQ (f->range.start, c.start) << c.id;
        EXPECT_FLOAT_EQ (f->range.end, c.end) << c.id;
        EXPECT_FLOAT_EQ (f->range.interval, c.interval) << c.id;
        EXPECT_FLOAT_EQ (f->range.skew, c.skew) << c.id;
        EXPECT_FALSE (f->range.symmetricSkew) << c.id;
        EXPECT_NEAR (f->convertFrom0to1 (static_cast<juce::AudioProcessorParameter*> (f)->getDefaultValue()), c.defaultValue, 1e-3f) << c.id;
        EXPECT_NEAR (f->get(), c.defaultValue, 1e-3f) << c.id;
        EXPECT_EQ (f->getLabel(), c.label) << c.id;
    }
}

TEST (ParameterLayout, ChoicesAndDefaults)
{
    const struct
    {
        const char* id;
        const char* name;
        juce::StringArray choices;
        int defaultIndex;
    } cases[] = {
        { "bypass", "Bypass", { "Active", "Bypass" }, 0 },
        { "byp2", "LoMid Bypass", { "Active", "Bypass" }, 0 },
        { "solo4", "HiMid Solo", { "Off", "Solo" }, 0 },
        { "link", "Link Thr", { "Free", "Linked" }, 1 },
        { "auto", "Auto Release", { "Off", "On" }, 0 },
    };
    MultibandProcessor p;
    for (const auto& c : cases)
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&param (p, c.id));
        ASSERT_NE (choice, nullptr) << c.id;
        EXPECT_EQ (choice->getName (100), c.name);
        EXPECT_EQ (choice->choices, c.choices);
        EXPECT_EQ (choice->getIndex(), c.defaultIndex);
        EXPECT_EQ (p.apvts.getRawParameterValue (c.id)->load(), (float) c.defaultIndex);
        EXPECT_EQ (choice->getCurrentValueAsText(), c.choices[c.defaultIndex]);
    }
}

// A choice of any number of values is JUCE's choice of them, at its default, each value
// shown by its text.
TEST (ParameterLayout, ChoicesOfMoreThanTwoValues)
{
    for (const auto& p : synthetic::membersOf (synthetic::kChoices))
    {
        SCOPED_TRACE (p.id);
        const auto made = parameterlayout::make (p);
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (made.get());
        ASSERT_NE (choice, nullptr);
        const auto& family = *p.family;
        ASSERT_EQ (choice->choices.size(), family.choiceCount());
        EXPECT_EQ (choice->getName (100), juce::String (p.name));
        EXPECT_EQ (choice->getIndex(), (int) p.defaultValue());
        for (int c = 0; c < family.choiceCount(); ++c)
        {
            EXPECT_EQ (choice->choices[c], juce::String (family.choices[(size_t) c]));
            EXPECT_EQ (made->getText (made->convertTo0to1 ((float) c), 64), juce::String (family.choices[(size_t) c]));
        }
        EXPECT_FLOAT_EQ (choice->getNormalisableRange().end, p.range().max);
    }
}

TEST (ParameterLayout, BandLevelTexts)
{
    MultibandProcessor p;
    auto& lvl = param (p, "lvl1");
    const struct { float value; const char* text; } shown[] = {
        { -40.0f, "OFF" }, { -39.9f, "OFF" }, { -39.8f, "-39.8" }, { -12.5f, "-12.5" }, { 12.0f, "12.0" }, { 0.0f, "0.0" },
    };
    for (const auto& c : shown)
        EXPECT_EQ (lvl.getText (lvl.convertTo0to1 (c.value), 2), c.text) << c.value;

    const struct { const char* text; float value; } parsed[] = {
        { "Off", -40.0f }, { "OFF", -40.0f }, { "turn off", -40.0f }, { "offset", -40.0f },
        { "-6 dB", -6.0f }, { "  3.5", 3.5f }, { "abc", 0.0f }, { "", 0.0f }, { "7.5xyz", 7.5f },
    };
    for (const auto& c : parsed)
        EXPECT_NEAR (lvl.convertFrom0to1 (lvl.getValueForText (c.text)), c.value, 1e-4f) << c.text;

    // -39.95 reads as a number just below the off threshold and is shown as "OFF".
    EXPECT_EQ (lvl.getText (lvl.getValueForText ("-39.95"), 0), "OFF");
}

TEST (ParameterLayout, OtherFloatsUseTheDefaultTextWithTheirLabel)
{
    MultibandProcessor p;
    auto& thr = param (p, "thr2");
    EXPECT_EQ (thr.getCurrentValueAsText(), "0.0");
    EXPECT_EQ (thr.getLabel(), "dB");
    auto& xo = param (p, "xo1");
    EXPECT_EQ (xo.getCurrentValueAsText(), "160");
    // The ranges clamp what a host asks for.
    xo.setValueNotifyingHost (xo.convertTo0to1 (20.0f));
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("xo1")->load(), 40.0f);
}
} // namespace
