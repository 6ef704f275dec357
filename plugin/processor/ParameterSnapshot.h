#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

// Parameter values by ID in their own units: what a preset and a compare slot hold. They
// hold settings only: a listening aid (params::isListeningAid) is never captured, read or
// applied through one, so presets and slots leave bypass and solo as they are.
struct ParameterSnapshot
{
    struct Entry
    {
        juce::String id;
        float value = 0.0f;
    };

    std::vector<Entry> entries;

    // Every setting's current value, in registration order. Message thread.
    static ParameterSnapshot capture (const juce::AudioProcessorValueTreeState& apvts);

    // Every setting in registration order: its value here, or its default where this names
    // none (what a preset or slot that does not name a setting stands for). Entries that
    // name no setting are dropped.
    ParameterSnapshot completed (const juce::AudioProcessorValueTreeState& apvts) const;

    // The "PARAM" children of parent (of a document at the current revision) as a saved
    // state loads them: unknown IDs are passed over, a child without a value stands for the
    // default, and parameters it does not name are absent, and so are listening aids (an
    // older preset may hold them).
    static ParameterSnapshot fromXml (const juce::XmlElement& parent, const juce::AudioProcessorValueTreeState& apvts);

    // Appends one "PARAM" child per entry, as the saved state writes them.
    void addTo (juce::XmlElement& parent) const;

    // The values as the parameters would hold them: clamped and on their steps. Entries
    // that name no parameter are dropped.
    ParameterSnapshot asHeldBy (const juce::AudioProcessorValueTreeState& apvts) const;

    std::optional<float> find (const juce::String& id) const;
};
