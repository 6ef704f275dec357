#include "ButtonBindings.h"

#include "Palette.h"

namespace qf::ButtonBindings
{
namespace
{
const juce::Colour kThirdStateAccent { 0xffff9f43 };
const juce::Colour kQuietBypass { 0xff3a4050 };

bool isAboveHalf (const juce::RangedAudioParameter& parameter)
{
    return isSwitchedOn (parameter.getValue());
}

// A button of the editor is worked by the mouse: it never takes the keyboard, so a Return
// meant for something else never presses it unseen.
std::unique_ptr<juce::TextButton> makeButton (const juce::String& text = {})
{
    auto button = std::make_unique<juce::TextButton> (text);
    button->setWantsKeyboardFocus (false);
    return button;
}

// Changing a button's text repaints it, so only change it when it differs.
void setTextIfChanged (juce::TextButton& button, const juce::String& text)
{
    if (button.getButtonText() != text)
    {
        button.setButtonText (text);
        button.repaint();
    }
}

// Hovering names the button's parameter and its value ("Link Thr: Linked").
void describe (juce::Button& button, const juce::RangedAudioParameter& parameter)
{
    button.setTooltip (parameter.getName (64) + ": " + parameter.getCurrentValueAsText());
}

// Flips a two-state parameter as one gesture.
std::function<void()> flipOnClick (juce::ParameterAttachment& attachment,
                                   const juce::RangedAudioParameter& parameter)
{
    return [&attachment, &parameter] {
        attachment.setValueAsCompleteGesture (isAboveHalf (parameter) ? 0.0f : 1.0f);
    };
}

juce::String engagedTextFor (const juce::RangedAudioParameter& bypass)
{
    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&bypass))
        if (choice->choices.size() > 1)
            return choice->choices[1].toUpperCase();

    return "BYPASS";
}
} // namespace

void bindToggle (EditorControl& control, juce::RangedAudioParameter& parameter, bool invert)
{
    control.button = makeButton();
    auto& button = *control.button;
    const auto names = parameter.getAllValueStrings();

    control.attachment = std::make_unique<juce::ParameterAttachment> (
        parameter,
        [&button, &parameter, names, invert] (float value) {
            const bool on = isSwitchedOn (value);
            setTextIfChanged (button, names[on ? 1 : 0]);
            button.setToggleState (on != invert, juce::dontSendNotification);
            describe (button, parameter);
        });
    button.onClick = flipOnClick (*control.attachment, parameter);
    control.attachment->sendInitialUpdate();
}

void bindThreeState (EditorControl& control, juce::RangedAudioParameter& parameter)
{
    control.button = makeButton();
    auto& button = *control.button;
    const auto names = parameter.getAllValueStrings();
    const bool hasOff = names.contains ("Off");

    control.attachment = std::make_unique<juce::ParameterAttachment> (
        parameter,
        [&button, &parameter, names, hasOff] (float value) {
            const auto index = juce::jlimit (0, 2, juce::roundToInt (value));
            button.setColour (juce::TextButton::buttonOnColourId,
                              index == 2 && hasOff ? kThirdStateAccent : kCyan);
            setTextIfChanged (button, names[index]);
            button.setToggleState (names[index] != "Off", juce::dontSendNotification);
            describe (button, parameter);
            button.repaint();
        });

    auto& attachment = *control.attachment;
    button.onClick = [&attachment, &parameter, hasOff] {
        static constexpr int nextAfterOff[] { 2, 0, 1 };
        static constexpr int nextInSequence[] { 1, 2, 0 };
        const auto index = juce::jlimit (
            0, 2, juce::roundToInt (parameter.convertFrom0to1 (parameter.getValue())));
        const auto next = hasOff ? nextAfterOff[index] : nextInSequence[index];
        attachment.setValueAsCompleteGesture ((float) next);
    };
    attachment.sendInitialUpdate();
}

void refreshBypass (EditorControl& control, const juce::String& engagedText)
{
    auto& slider = *control.slider;
    auto& button = *control.button;
    const bool engaged = isAboveHalf (*control.bypassParam);

    // While engaged the knob lets presses through to the editor, which releases the bypass.
    slider.setInterceptsMouseClicks (! engaged, ! engaged);
    setTextIfChanged (button, engaged ? engagedText : slider.getTextFromValue (slider.getValue()));
    button.setToggleState (engaged, juce::dontSendNotification);
    slider.setAlpha (engaged ? 0.35f : 1.0f);
}

void bindBypass (EditorControl& control, juce::RangedAudioParameter& bypass)
{
    control.button = makeButton();
    control.button->setColour (juce::TextButton::buttonOnColourId, kBlue);
    control.button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    control.hasBypassButton = true;
    control.bypassParam = &bypass;

    const auto engagedText = engagedTextFor (bypass);
    if (engagedText == "OFF")
    {
        control.button->setColour (juce::TextButton::buttonOnColourId, kQuietBypass);
        control.button->setColour (juce::TextButton::textColourOnId, kCream.withAlpha ((juce::uint8) 0xcc));
    }

    control.attachment = std::make_unique<juce::ParameterAttachment> (
        bypass, [&control, engagedText] (float) { refreshBypass (control, engagedText); });
    control.button->onClick = flipOnClick (*control.attachment, bypass);
    control.slider->onValueChange = [&control, engagedText] { refreshBypass (control, engagedText); };
    refreshBypass (control, engagedText);
}

std::unique_ptr<juce::ParameterAttachment> bindPowerButton (juce::TextButton& button,
                                                            juce::RangedAudioParameter& parameter)
{
    button.setWantsKeyboardFocus (false);
    button.getProperties().set ("qfFlat", true);
    button.getProperties().set ("qfPower", true);
    button.setColour (juce::TextButton::buttonOnColourId, kBlue);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);

    auto attachment = std::make_unique<juce::ParameterAttachment> (
        parameter, [&button, &parameter] (float value) {
            button.setToggleState (isSwitchedOn (value), juce::dontSendNotification);
            describe (button, parameter);
        });
    button.onClick = flipOnClick (*attachment, parameter);
    attachment->sendInitialUpdate();
    return attachment;
}

void bindActionButton (EditorControl& control, juce::AudioProcessorValueTreeState& state,
                       const juce::String& text, const juce::StringArray& ids)
{
    control.button = makeButton (text);
    control.button->onClick = [&state, ids] {
        for (const auto& id : ids)
        {
            // A reset list may name parameters this plug-in does not have; those are skipped.
            if (auto* parameter = state.getParameter (id.trim()))
            {
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
                parameter->endChangeGesture();
            }
        }
    };
}
} // namespace qf::ButtonBindings
