#include "PinnedParameters.h"
#include "PluginBundles.h"

#include <gtest/gtest.h>

namespace
{
using bundles::Format;

class HostedPlugin : public ::testing::TestWithParam<Format> {};

// How each format names a parameter to its host: VST3 by the id hosts keep, LV2 by the
// port's symbol.
juce::String hostId (Format format, const juce::String& id)
{
    if (format == Format::vst3)
        for (const auto& pinned : kPinnedParameters)
            if (id == pinned.id)
                return juce::String (pinned.vst3Id);
    return id;
}

juce::HostedAudioProcessorParameter* findParameter (juce::AudioPluginInstance& p, Format format, const juce::String& id)
{
    for (auto* param : p.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (param))
            if (hosted->getParameterID() == hostId (format, id) || hosted->getParameterID().endsWith (":" + id))
                return hosted;
    return nullptr;
}

TEST_P (HostedPlugin, IdentityAsAHostSeesIt)
{
    const auto found = bundles::describe (GetParam());
    ASSERT_EQ (found.size(), 1);
    const auto& d = *found[0];
    EXPECT_EQ (d.name, "QF Braidwell");
    EXPECT_EQ (d.manufacturerName, "Quillfen Audio");
    EXPECT_FALSE (d.isInstrument);
    // A VST3 bundle's moduleinfo.json (JUCE 8 writes one; JUCE 7 does not) gives a host the
    // plug-in's identity without loading it, and no channel counts: JUCE's scan then
    // reports none. Without it the scan loads the plug-in and reports its stereo buses.
    const auto moduleInfo = juce::File (d.fileOrIdentifier).getChildFile ("Contents/Resources/moduleinfo.json");
    if (GetParam() != Format::vst3 || ! moduleInfo.existsAsFile())
    {
        EXPECT_EQ (d.numInputChannels, 2);
        EXPECT_EQ (d.numOutputChannels, 2);
    }

    auto p = bundles::load (GetParam());
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getName(), "QF Braidwell");
    EXPECT_FALSE (p->acceptsMidi());
    EXPECT_FALSE (p->producesMidi());
    EXPECT_EQ (p->getLatencySamples(), 0);
    EXPECT_TRUE (p->hasEditor());
    // The factory presets as programs (VST3, "Init" first) and presets (LV2, which
    // hosts list in an order of their own).
    ASSERT_EQ (p->getNumPrograms(), 8);
    juce::StringArray names;
    for (int i = 0; i < p->getNumPrograms(); ++i)
        names.add (p->getProgramName (i));
    if (GetParam() == Format::vst3)
    {
        EXPECT_EQ (names[0], "Init");
    }
    for (const auto* name : { "Init", "Mix Bus Glue", "Drum Bus Punch", "Vocal Harshness", "Five-Band Master", "Low-End Tightener",
                              "Mid-Side Master", "Bus Ratio per Band" })
        EXPECT_TRUE (names.contains (name)) << name;
}

TEST_P (HostedPlugin, FortyOneParametersByIdWithTheirRanges)
{
    auto p = bundles::load (GetParam());
    ASSERT_NE (p, nullptr);
    // Each format adds one of its own: LV2 the "enabled" port, which JUCE shows as a
    // host-side bypass (VST3 hosts bypass through "bypass" itself); VST3 the program list's
    // program-change parameter.
    const auto* hostBypass = p->getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);
    EXPECT_EQ (p->getParameters().size(), (int) std::size (kPinnedParameters) + 1);
    if (GetParam() == Format::vst3)
    {
        EXPECT_EQ (hostBypass, findParameter (*p, GetParam(), "bypass"));
        EXPECT_EQ (p->getParameters().getLast()->getName (32), "Program");
    }
    else
    {
        EXPECT_NE (hostBypass, findParameter (*p, GetParam(), "bypass"));
    }

    for (const auto& pinned : kPinnedParameters)
        EXPECT_NE (findParameter (*p, GetParam(), pinned.id), nullptr) << pinned.id;

    // The ends of each range as the host shows them: the plug-in's own text through
    // VST3, the bare number from the port's range through LV2.
    const struct { const char* id; const char* name; const char* lowText; float low; const char* highText; float high; } ranges[] = {
        { "thr1", "Low Thr", "-60.0", -60, "0.0", 0 },
        { "att1", "Low Att", "0.1", 0.1f, "200.0", 200 },
        { "rel5", "High Rel", "10", 10, "2000", 2000 },
        { "xo1", "Xover 1", "40", 40, "300", 300 },
        { "xo4", "Xover 4", "6000", 6000, "16000", 16000 },
        { "lvl2", "LoMid Level", "OFF", -40, "12.0", 12 },
        { "ratio", "Ratio", "1.5", 1.5f, "10.0", 10 },
        { "dry", "Dry", "OFF", -40, "6.0", 6 },
        { "lvlall", "All Bands", "-24.0", -24, "24.0", 24 },
    };
    const auto shows = [] (const juce::String& text, const char* expectedText, float expected) {
        return text.startsWith (expectedText) || std::abs (text.getFloatValue() - expected) < 1e-3f;
    };
    for (const auto& r : ranges)
    {
        auto* param = findParameter (*p, GetParam(), r.id);
        ASSERT_NE (param, nullptr) << r.id;
        EXPECT_EQ (param->getName (64), r.name);
        EXPECT_TRUE (shows (param->getText (0.0f, 32), r.lowText, r.low)) << r.id << ": " << param->getText (0.0f, 32);
        EXPECT_TRUE (shows (param->getText (1.0f, 32), r.highText, r.high)) << r.id << ": " << param->getText (1.0f, 32);
    }
}

TEST_P (HostedPlugin, StateRoundTripThroughTheHostInterface)
{
    auto a = bundles::load (GetParam());
    auto b = bundles::load (GetParam());
    ASSERT_TRUE (a != nullptr && b != nullptr);

    const struct { const char* id; float normalised; } changes[] = {
        { "thr3", 0.25f }, { "xo2", 0.6f }, { "lvl5", 0.8f }, { "link", 0.0f }, { "solo1", 1.0f }, { "out", 0.3f },
    };
    for (const auto& c : changes)
        findParameter (*a, GetParam(), c.id)->setValueNotifyingHost (c.normalised);
    // LV2 hands parameter changes to the plug-in in its next run call, as hosts do.
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    a->processBlock (buffer, midi);

    juce::MemoryBlock state;
    a->getStateInformation (state);
    ASSERT_GT (state.getSize(), 9u);
    b->setStateInformation (state.getData(), (int) state.getSize());
    b->processBlock (buffer, midi);

    for (const auto& pinned : kPinnedParameters)
    {
        auto* pa = findParameter (*a, GetParam(), pinned.id);
        auto* pb = findParameter (*b, GetParam(), pinned.id);
        ASSERT_TRUE (pa != nullptr && pb != nullptr) << pinned.id;
        EXPECT_NEAR (pb->getValue(), pa->getValue(), 1e-6f) << pinned.id;
    }
    // A switch is a toggled port in LV2, which JUCE's hosting shows as "Off" and "On".
    EXPECT_EQ (findParameter (*b, GetParam(), "link")->getCurrentValueAsText(), GetParam() == Format::vst3 ? "Free" : "Off");
}

TEST_P (HostedPlugin, DefaultSettingsPassAudioAsAnAllPass)
{
    auto p = bundles::load (GetParam());
    ASSERT_NE (p, nullptr);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    double energyIn = 0.0, energyOut = 0.0;
    juce::Random random (7);
    for (int block = 0; block < 200; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);
        for (int c = 0; c < 2; ++c)
            energyIn += buffer.getRMSLevel (c, 0, 512);
        p->processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            energyOut += buffer.getRMSLevel (c, 0, 512);
    }
    EXPECT_NEAR (energyOut / energyIn, 1.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& paramInfo) { return std::string (bundles::name (paramInfo.param)); });
} // namespace
