#include "MultibandProcessor.h"

namespace
{
using Apvts = juce::AudioProcessorValueTreeState;

juce::AudioParameterFloatAttributes withLabel (const char* label)
{
    return juce::AudioParameterFloatAttributes().withLabel (label);
}

juce::NormalisableRange<float> range (float lo, float hi, float interval, float skew = 1.0f)
{
    return { lo, hi, interval, skew };
}

juce::String bandLevelToText (float value, int /*maximumLength*/)
{
    return value <= -39.9f ? juce::String ("OFF") : juce::String (value, 1);
}

float bandLevelFromText (const juce::String& text)
{
    if (text.containsIgnoreCase ("off"))
        return -40.0f;
    return (float) text.getDoubleValue();
}

juce::ParameterID pid (const juce::String& id)
{
    return { id, 1 };
}

std::unique_ptr<juce::AudioParameterChoice> choice (const juce::String& id, const juce::String& name,
                                                    const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (pid (id), name, choices, defaultIndex);
}

std::unique_ptr<juce::AudioParameterFloat> number (const juce::String& id, const juce::String& name,
                                                   juce::NormalisableRange<float> r, float defaultValue,
                                                   juce::AudioParameterFloatAttributes attributes)
{
    return std::make_unique<juce::AudioParameterFloat> (pid (id), name, r, defaultValue, attributes);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout MultibandProcessor::layout()
{
    Apvts::ParameterLayout l;
    const juce::StringArray activeBypass { "Active", "Bypass" };

    l.add (choice (ids::kBypass, "Bypass", activeBypass, 0));

    for (int b = 0; b < ids::kNumBands; ++b)
    {
        const int n = b + 1;
        const juce::String band (ids::kBandNames[b]);

        l.add (number (ids::numbered (ids::kThr, n), band + " Thr", range (-60.0f, 0.0f, 0.1f), 0.0f, withLabel ("dB")),
               number (ids::numbered (ids::kAtt, n), band + " Att", range (0.1f, 200.0f, 0.1f, 0.35f), ids::defAtt[b], withLabel ("ms")),
               number (ids::numbered (ids::kRel, n), band + " Rel", range (10.0f, 2000.0f, 1.0f, 0.35f), ids::defRel[b], withLabel ("ms")),
               number (ids::numbered (ids::kLvl, n), band + " Level", range (-40.0f, 12.0f, 0.1f), -40.0f,
                       juce::AudioParameterFloatAttributes().withStringFromValueFunction (bandLevelToText).withValueFromStringFunction (bandLevelFromText)),
               choice (ids::numbered (ids::kByp, n), band + " Bypass", activeBypass, 0),
               choice (ids::numbered (ids::kSolo, n), band + " Solo", { "Off", "Solo" }, 0));
    }

    for (int c = 0; c < ids::kNumCrossovers; ++c)
        l.add (number (ids::numbered (ids::kXo, c + 1), "Xover " + juce::String (c + 1),
                       range (ids::loXo[c], ids::hiXo[c], 1.0f, 0.5f), ids::defXo[c], withLabel ("Hz")));

    l.add (number (ids::kRatio, "Ratio", range (1.5f, 10.0f, 0.1f, 0.5f), 4.0f, {}),
           choice (ids::kLink, "Link Thr", { "Free", "Linked" }, 1),
           choice (ids::kAuto, "Auto Release", { "Off", "On" }, 0),
           number (ids::kDry, "Dry", range (-40.0f, 6.0f, 0.1f), 0.0f, withLabel ("dB")),
           number (ids::kOut, "Output", range (-12.0f, 12.0f, 0.1f), 0.0f, withLabel ("dB")),
           number (ids::kLevelAll, "All Bands", range (-24.0f, 24.0f, 0.1f), 0.0f, withLabel ("dB")));

    return l;
}
