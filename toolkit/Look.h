#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qf
{
// The look of every widget in our editors: knobs, plain, flat ("qfFlat") and power-symbol
// ("qfPower") buttons, and combo boxes. Everything else is LookAndFeel_V4's dark default.
class Look : public juce::LookAndFeel_V4
{
public:
    Look();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    // A box's text in our font, sized to the box, and given the width up to the chevron.
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider&) override;
    // A value box that opens on a double-click with its text selected (ValueBox).
    juce::Label* createSliderTextBox (juce::Slider&) override;

private:
    void drawFlatBackground (juce::Graphics&, juce::Button&, juce::Colour fill, bool highlighted,
                             bool down);
    void drawRaisedBackground (juce::Graphics&, juce::Button&, juce::Colour base, bool highlighted,
                               bool down);
    void drawPowerButtonText (juce::Graphics&, juce::TextButton&);
};
} // namespace qf
