#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What a saved state's values mean, by the revision its root's attribute gives (states,
// user presets and the A/B slot they hold share it). Each revision reads a parameter the
// state does not name its own way:
//   1  (no attribute: every state the first release wrote) it keeps the value the instance
//      holds;
//   2  a setting takes its default, so a state or preset sounds as it was saved whatever a
//      later release's setting was at; a listening aid (bypass, solo) keeps its value.
// A state is brought to the current revision on loading, one step per revision, so that
// it loads as the release that wrote it loaded it. A revision the attribute does not give
// as a whole number from 1 counts as 1; one newer than ours is read as ours.
namespace staterevision
{
inline constexpr const char* kAttribute = "revision";
inline constexpr int kCurrent = 2;

// The revision of a saved state's document (its root element): kCurrent + 1 for any newer.
int of (const juce::XmlElement& document);

// Brings a parsed state's document to the current revision for loading into the
// parameters of apvts, and says so in its attribute: the steps of revision 1 name every
// parameter of the first release that the document does not, at the value apvts holds,
// and in the held A/B slot at the value the state gives the active one.
void migrate (juce::XmlElement& document, const juce::AudioProcessorValueTreeState& apvts);
} // namespace staterevision
