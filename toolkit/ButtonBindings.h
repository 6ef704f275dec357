#pragma once

#include "EditorControl.h"

namespace qf
{
// Ties the editor's buttons to their parameters. A click only ever changes the parameter,
// as one complete gesture; the button's look follows the parameter through the attachment.
// The buttons never take the keyboard.
namespace ButtonBindings
{
// A two-way choice is on past half-way, whether read as its index or normalised.
constexpr bool isSwitchedOn (float value) noexcept { return value > 0.5f; }

// Two choices: reads the current choice name, lit on the second (on the first when inverted).
void bindToggle (EditorControl&, juce::RangedAudioParameter&, bool invert);

// Three choices: reads the current choice name and cycles on click; with an "Off" choice the
// third choice is lit orange and a click from "Off" jumps to it.
void bindThreeState (EditorControl&, juce::RangedAudioParameter&);

// The button under a knob or fader that shows its value, or the bypass text while engaged.
void bindBypass (EditorControl&, juce::RangedAudioParameter& bypass);

// Re-reads the bypass state into the slider and button of a control with a bypass button.
void refreshBypass (EditorControl&, const juce::String& engagedText);

// The header's flat power button, lit while its parameter is above 0.5.
std::unique_ptr<juce::ParameterAttachment> bindPowerButton (juce::TextButton&,
                                                            juce::RangedAudioParameter&);

// A button that resets each listed parameter to its default, one gesture each.
void bindActionButton (EditorControl&, juce::AudioProcessorValueTreeState&,
                       const juce::String& text, const juce::StringArray& ids);
} // namespace ButtonBindings
} // namespace qf
