#include "FixtureProcessor.h"

namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout fixtureLayout()
{
    using Choice = juce::AudioParameterChoice;
    using Float = juce::AudioParameterFloat;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // A range gives real units outside and 0 to 1 inside: the default of 0 in -24 to 24 is stored
    // as 0.5.
    layout.add (std::make_unique<Float> (juce::ParameterID { "gain", 1 }, "Gain",
                                         juce::NormalisableRange<float> (-24.0f, 24.0f), 0.0f));
    layout.add (std::make_unique<Float> (juce::ParameterID { "mix", 1 }, "Mix",
                                         juce::NormalisableRange<float> (0.0f, 100.0f), 50.0f));
    layout.add (std::make_unique<Float> (juce::ParameterID { "thr1", 1 }, "Threshold 1",
                                         juce::NormalisableRange<float> (-60.0f, 0.0f), -20.0f));
    layout.add (std::make_unique<Float> (juce::ParameterID { "thr2", 1 }, "Threshold 2",
                                         juce::NormalisableRange<float> (-60.0f, 0.0f), -20.0f));
    layout.add (std::make_unique<Choice> (juce::ParameterID { "power", 1 }, "Power",
                                          juce::StringArray { "Off", "On" }, 0));
    layout.add (std::make_unique<Choice> (juce::ParameterID { "link", 1 }, "Link",
                                          juce::StringArray { "Free", "Linked" }, 0));
    layout.add (std::make_unique<Choice> (juce::ParameterID { "auto", 1 }, "Auto",
                                          juce::StringArray { "Off", "On" }, 0));
    layout.add (std::make_unique<Choice> (juce::ParameterID { "mode", 1 }, "Mode",
                                          juce::StringArray { "Off", "On", "Auto" }, 0));
    layout.add (std::make_unique<Choice> (juce::ParameterID { "abc", 1 }, "Letters",
                                          juce::StringArray { "A", "B", "C" }, 0));
    layout.add (std::make_unique<Choice> (juce::ParameterID { "quad", 1 }, "Four",
                                          juce::StringArray { "1", "2", "3", "4" }, 0));
    layout.add (std::make_unique<Choice> (juce::ParameterID { "byp", 1 }, "Bypass",
                                          juce::StringArray { "Active", "Bypass" }, 0));
    // The order is the reverse of power and auto: index 0 means On here, so the default is On.
    layout.add (std::make_unique<Choice> (juce::ParameterID { "mute", 1 }, "Mute",
                                          juce::StringArray { "On", "Off" }, 0));
    return layout;
}
} // namespace

FixtureProcessor::FixtureProcessor()
    : SilentProcessor (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo()), "Fixture"),
      state (*this, nullptr, "FIXTURE", fixtureLayout())
{
}

void FixtureProcessor::set (const juce::String& id, float value)
{
    // The host call expects a normalised value, so the real one is converted first: gain 6 becomes
    // (6 + 24) / 48 = 0.625, and index 2 of quad becomes 2 / 3. The id must exist, because param
    // dereferences the lookup result.
    param (id).setValueNotifyingHost (param (id).convertTo0to1 (value));
}

std::unique_ptr<qf::Editor> makeEditor (FixtureProcessor& processor, const juce::StringArray& spec,
                                        EditorOptions options)
{
    // The options were taken by value, so moving out of them leaves the caller's own object
    // untouched.
    return std::make_unique<qf::Editor> (processor, processor.state, spec, "Fixture", "GR",
                                         std::move (options.feed), options.feedRange,
                                         std::move (options.feedText), 0, 0, std::move (options.logo));
}

const qf::Editor::Control* findControl (const qf::Editor& editor, const juce::String& paramId)
{
    // The first match wins. An unknown id gives null, so callers that dereference the result
    // directly rely on the spec naming that parameter.
    for (auto* control : editor.getControls())
        if (control->paramId == paramId)
            return control;
    return nullptr;
}
