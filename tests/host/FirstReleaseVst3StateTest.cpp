#include "MovedSettings.h"
#include "PinnedParameters.h"
#include "PluginBundles.h"
#include "WavFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr double kStateRate = 48000.0;
constexpr int kStateBlock = 512;

juce::HostedAudioProcessorParameter* byVst3Id (juce::AudioPluginInstance& p, const PinnedParameter& pinned)
{
    for (auto* param : p.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (param))
            if (hosted->getParameterID() == juce::String (pinned.vst3Id))
                return hosted;
    return nullptr;
}

// What JUCE's hosting restores (its XML of the component's and the controller's states)
// with the component's state, the plug-in's own, replaced by the one a host stored.
juce::MemoryBlock withComponentState (juce::AudioPluginInstance& p, const juce::MemoryBlock& component)
{
    juce::MemoryBlock state;
    p.getStateInformation (state);
    auto hostXml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    auto* element = hostXml != nullptr ? hostXml->getChildByName ("IComponent") : nullptr;
    if (element == nullptr)
    {
        ADD_FAILURE() << "no component state in what the host saves";
        return {};
    }
    element->deleteAllTextElements();
    element->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock restored;
    juce::AudioProcessor::copyXmlToBinary (*hostXml, restored);
    return restored;
}

bool ofTheFirstRelease (const PinnedParameter& pinned) { return std::strcmp (pinned.since, "1.0.0") == 0; }

juce::AudioBuffer<float> firstReleaseProgramme()
{
    juce::AudioBuffer<float> b (2, (int) kStateRate);
    juce::Random random (11);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            b.setSample (c, i, (i / 4800) % 2 == 0 ? 0.9f * (0.6f * (float) std::sin (0.015 * (c + 1) * i) + 0.3f * (random.nextFloat() - 0.5f))
                                                   : 0.1f * (random.nextFloat() - 0.5f));
    return b;
}

// A project saved with the first release's VST3 (the component state JUCE's wrapper
// wrote, before states had revisions), opened in an instance whose later-release settings
// a user had moved: every first-release value comes back as saved, every later setting
// goes to its default (Linked, Mid+Side, Shared, each band's ratio at its default), and it
// sounds, sample for sample, as the renderer given the same state.
TEST (FirstReleaseVst3State, LoadsAsSavedWithTheLaterSettingsAtTheirDefaults)
{
    juce::MemoryBlock saved;
    ASSERT_TRUE (juce::File (BRAIDWELL_VST3_STATE_1_0_0).loadFileAsData (saved));
    auto p = bundles::load (bundles::Format::vst3, kStateRate, kStateBlock);
    auto fresh = bundles::load (bundles::Format::vst3, kStateRate, kStateBlock);
    ASSERT_TRUE (p != nullptr && fresh != nullptr);

    for (const auto& pinned : kPinnedParameters)
    {
        auto* param = byVst3Id (*p, pinned);
        ASSERT_NE (param, nullptr) << pinned.id;
        if (! ofTheFirstRelease (pinned))
            param->setValueNotifyingHost (param->getDefaultValue() < 0.5f ? 1.0f : 0.0f);
    }
    juce::AudioBuffer<float> scratch (2, kStateBlock);
    juce::MidiBuffer midi;
    scratch.clear();
    p->processBlock (scratch, midi);

    const auto restored = withComponentState (*p, saved);
    p->setStateInformation (restored.getData(), (int) restored.getSize());
    // The host's view of the values follows with the next block, as it does in a host.
    scratch.clear();
    p->processBlock (scratch, midi);
    for (const auto& pinned : kPinnedParameters)
    {
        auto* param = byVst3Id (*p, pinned);
        auto* reference = byVst3Id (*fresh, pinned);
        ASSERT_NE (reference, nullptr) << pinned.id;
        const auto moved = kMovedSettings.find (pinned.id);
        if (moved != kMovedSettings.end())
        {
            // The moved settings' switches as 0 or 1, their numbers by the plug-in's text.
            reference->setValueNotifyingHost (reference->isDiscrete() ? (float) moved->second
                                                                      : reference->getValueForText (juce::String (moved->second)));
        }
        EXPECT_NEAR (param->getValue(), reference->getValue(), 1e-6f)
            << pinned.id << ": " << param->getText (param->getValue(), 32) << ", saved as "
            << reference->getText (reference->getValue(), 32);
        if (! ofTheFirstRelease (pinned))
        {
            EXPECT_EQ (param->getValue(), param->getDefaultValue()) << pinned.id << " takes its default";
        }
    }

    // Prepared again with the state in place, as the renderer starts from it.
    p->releaseResources();
    p->prepareToPlay (kStateRate, kStateBlock);
    const auto input = firstReleaseProgramme();
    auto hosted = input;
    for (int start = 0; start < hosted.getNumSamples(); start += kStateBlock)
    {
        juce::AudioBuffer<float> block (hosted.getArrayOfWritePointers(), 2, start, std::min (kStateBlock, hosted.getNumSamples() - start));
        p->processBlock (block, midi);
    }

    const auto dir = juce::File::createTempFile ("braidwell-first-release-vst3");
    ASSERT_TRUE (dir.createDirectory());
    const auto in = wavfiles::write (dir.getChildFile ("in.wav"), input, kStateRate);
    const auto out = dir.getChildFile ("out.wav");
    const auto rendered = wavfiles::render ({ BRAIDWELL_RENDERER, "render", in.getFullPathName(), out.getFullPathName(),
                                              "--state", BRAIDWELL_VST3_STATE_1_0_0, "--block", juce::String (kStateBlock),
                                              "--no-loudness" },
                                            out);
    dir.deleteRecursively();
    ASSERT_EQ (rendered.getNumSamples(), hosted.getNumSamples());
    float worst = 0.0f, change = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < hosted.getNumSamples(); ++i)
        {
            worst = std::max (worst, std::abs (rendered.getSample (c, i) - hosted.getSample (c, i)));
            change = std::max (change, std::abs (hosted.getSample (c, i) - input.getSample (c, i)));
        }
    EXPECT_EQ (worst, 0.0f) << "the VST3 with the first release's state against the renderer with it";
    EXPECT_GT (change, 0.05f) << "the saved settings must change the sound, or the comparison proves nothing";
}
} // namespace
