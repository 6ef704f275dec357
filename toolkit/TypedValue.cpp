/*
 * Puts a check in front of the slider's existing text conversion, which the new function keeps a
 * copy of and still calls for accepted text.
 */
#include "TypedValue.h"

namespace qf
{
void refuseTextWithoutNumber (juce::Slider& slider)
{
    slider.valueFromTextFunction = [&slider, fromParameter = slider.valueFromTextFunction] (const juce::String& text) {
        const auto typed = text.trim();
        // The slider formats its own ends, so when its minimum reads "OFF", typing "off" is
        // accepted.
        const bool namesAnEnd = typed.equalsIgnoreCase (slider.getTextFromValue (slider.getMinimum()).trim())
                                || typed.equalsIgnoreCase (slider.getTextFromValue (slider.getMaximum()).trim());
        if (! typed.containsAnyOf ("0123456789") && ! namesAnEnd)
            return slider.getValue();
        return fromParameter != nullptr ? fromParameter (text) : typed.getDoubleValue();
    };
}
} // namespace qf
