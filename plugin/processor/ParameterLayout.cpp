#include "ParameterLayout.h"

#include "MultibandProcessor.h"

namespace
{
// A level's own text: "OFF" at or below its off level, otherwise one decimal place.
juce::String levelToText (float value, int /*maximumLength*/)
{
    return value <= params::kLevelOffDb ? juce::String ("OFF") : juce::String (value, 1);
}

// Any text containing "off" turns the level off (the bottom of every such range);
// otherwise the leading number counts.
float levelFromText (const juce::String& text)
{
    if (text.containsIgnoreCase ("off"))
        return params::kLevel.range().min;
    return (float) text.getDoubleValue();
}
} // namespace

std::unique_ptr<juce::RangedAudioParameter> parameterlayout::make (const params::Parameter& p)
{
    const juce::ParameterID id { p.id, params::versionHint (p.since()) };
    const auto& family = *p.family;
    if (family.isChoice())
    {
        juce::StringArray texts;
        for (int c = 0; c < family.choiceCount(); ++c)
            texts.add (family.choices[(size_t) c]);
        return std::make_unique<juce::AudioParameterChoice> (id, p.name, texts, (int) p.defaultValue());
    }

    const auto r = p.range();
    auto attributes = juce::AudioParameterFloatAttributes().withLabel (family.label);
    // A level that can be off (a band's, the dry signal's) says "OFF" there, and reads it.
    if (family.hasOff())
        attributes = attributes.withStringFromValueFunction (levelToText).withValueFromStringFunction (levelFromText);
    return std::make_unique<juce::AudioParameterFloat> (id, p.name, juce::NormalisableRange<float> { r.min, r.max, r.interval, r.skew },
                                                        p.defaultValue(), attributes);
}

juce::AudioProcessorValueTreeState::ParameterLayout MultibandProcessor::layout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout l;
    for (const auto& p : params::all())
        l.add (parameterlayout::make (p));
    return l;
}
