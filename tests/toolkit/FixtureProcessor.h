#pragma once

#include "GestureLog.h"

#include "Editor.h"

#include "SilentProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A small processor with a handful of float and choice parameters for the toolkit's editors.
// Floats: "gain" (-24..24 dB, default 0), "mix" (0..100 %, default 50), "thr1" and "thr2"
// (-60..0 dB, default -20). Choices: "power" Off/On, "link" Free/Linked, "auto" Off/On,
// "mode" Off/On/Auto, "abc" A/B/C, "quad" 1/2/3/4, "byp" Active/Bypass, "mute" On/Off.
class FixtureProcessor : public SilentProcessor
{
public:
    FixtureProcessor();

    juce::AudioProcessorValueTreeState state;

    juce::RangedAudioParameter& param (const juce::String& id) { return *state.getParameter (id); }
    // Sets a parameter by its real value (a choice index for choices), without a gesture.
    void set (const juce::String& id, float value);
    float get (const juce::String& id) { return param (id).convertFrom0to1 (param (id).getValue()); }

};

struct EditorOptions
{
    std::function<float()> feed = [] { return 0.0f; };
    float feedRange = 24.0f;
    std::function<juce::String()> feedText;
    juce::Image logo;
};

std::unique_ptr<qf::Editor> makeEditor (FixtureProcessor&, const juce::StringArray& spec,
                                        EditorOptions options = {});

// The control of the editor bound to the given parameter.
const qf::Editor::Control* findControl (const qf::Editor&, const juce::String& paramId);
