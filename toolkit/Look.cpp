#include "Look.h"

#include "Fonts.h"
#include "Palette.h"
#include "ValueBox.h"

namespace qf
{
namespace
{
juce::Colour withAlphaByte (juce::Colour colour, int alpha)
{
    return colour.withAlpha ((juce::uint8) alpha);
}

// A disabled button (or one inside a disabled parent) is drawn at half its alpha.
juce::Colour applyEnabledAlpha (juce::Colour colour, const juce::Component& component)
{
    if (component.isEnabled())
        return colour;

    return withAlphaByte (colour, juce::jmin (255, juce::roundToInt (colour.getAlpha() * 0.5f)));
}

juce::Path centredArc (float cx, float cy, float radius, float from, float to)
{
    juce::Path arc;
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    return arc;
}

juce::PathStrokeType roundStroke (float width)
{
    return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace

Look::Look()
{
    setColour (juce::Slider::textBoxTextColourId, kCream);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Label::textColourId, kCream);
    setColour (juce::ComboBox::backgroundColourId, kPanel);
    setColour (juce::ComboBox::textColourId, kCream);
    setColour (juce::ComboBox::outlineColourId, withAlphaByte (kCyan, 0x80));
    setColour (juce::ComboBox::arrowColourId, kCyan);
    setColour (juce::PopupMenu::backgroundColourId, kPanel);
    setColour (juce::PopupMenu::textColourId, kCream);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, withAlphaByte (kCyan, 0x4c));
    setColour (juce::PopupMenu::highlightedTextColourId, kCream);
    setColour (juce::PopupMenu::headerTextColourId, withAlphaByte (kCyan, 0xcc));
    setColour (juce::TextEditor::backgroundColourId, kBg);
    setColour (juce::TextEditor::textColourId, kCream);
    setColour (juce::TextEditor::highlightColourId, withAlphaByte (kCyan, 0x4c));
    setColour (juce::TextEditor::highlightedTextColourId, kCream);
    setColour (juce::TextEditor::outlineColourId, withAlphaByte (kCream, 0x40));
    setColour (juce::TextEditor::focusedOutlineColourId, kCyan);
    setColour (juce::CaretComponent::caretColourId, kCyan);
    setColour (juce::TooltipWindow::backgroundColourId, kPanel);
    setColour (juce::TooltipWindow::textColourId, kCream);
    setColour (juce::TooltipWindow::outlineColourId, withAlphaByte (kCyan, 0x80));
    setColour (juce::TextButton::buttonColourId, kPanel);
    setColour (juce::TextButton::buttonOnColourId, kCyan);
    setColour (juce::TextButton::textColourOffId, kCream);
    setColour (juce::TextButton::textColourOnId, kBg);
    setColour (juce::ComboBox::buttonColourId, kPanel);
}

juce::Label* Look::createSliderTextBox (juce::Slider& slider)
{
    const std::unique_ptr<juce::Label> standard (LookAndFeel_V4::createSliderTextBox (slider));
    return new ValueBox (*standard);
}

void Look::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                 const juce::Colour& background, bool highlighted, bool down)
{
    const auto colour = applyEnabledAlpha (background, button);

    if (button.getProperties().contains ("qfFlat"))
        drawFlatBackground (g, button, colour, highlighted, down);
    else
        drawRaisedBackground (g, button, colour, highlighted, down);
}

void Look::drawFlatBackground (juce::Graphics& g, juce::Button& button, juce::Colour fill,
                               bool highlighted, bool down)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    const juce::Rectangle<float> body { 0.75f, 0.75f, juce::jmax (w - 1.5f, 0.0f),
                                        juce::jmax (h - 1.5f, 0.0f) };

    if (down)
        fill = fill.brighter (0.12f);
    else if (highlighted)
        fill = fill.brighter (0.06f);

    g.setColour (fill);
    g.fillRoundedRectangle (body, 6.0f);

    g.setColour (button.getToggleState() ? withAlphaByte (juce::Colours::white, 0x59)
                                         : withAlphaByte (kCream, 0x52));
    g.drawRoundedRectangle (body, 6.0f, 0.7f);
}

void Look::drawRaisedBackground (juce::Graphics& g, juce::Button& button, juce::Colour base,
                                 bool highlighted, bool down)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    const auto bodyW = juce::jmax (w - 1.0f, 0.0f);
    const auto bodyH = juce::jmax (juce::jmax (h - 1.0f, 0.0f) - 1.0f, 0.0f);
    // The pressed body sinks by half a pixel.
    const juce::Rectangle<float> body { 0.5f, down ? 1.0f : 0.5f, bodyW, bodyH };
    const auto corner = juce::jmin (bodyH * 0.5f, 6.0f);
    const bool on = button.getToggleState();

    if (highlighted && ! down)
        base = base.brighter (0.08f);

    if (! down)
    {
        g.setColour (withAlphaByte (juce::Colours::black, 0x61));
        g.fillRoundedRectangle ({ 0.5f, 1.5f, bodyW, bodyH }, corner);
    }

    const auto light = base.brighter (on ? 0.14f : 0.13f);
    const auto dark = base.darker (on ? 0.14f : 0.2f);
    g.setGradientFill (juce::ColourGradient (down ? dark : light, 0.0f, body.getY(),
                                             down ? light : dark, 0.0f, body.getY() + bodyH,
                                             false));
    g.fillRoundedRectangle (body, corner);

    if (! down)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (juce::roundToInt (0.5f), juce::roundToInt (0.5f),
                            juce::roundToInt (bodyW), juce::roundToInt (juce::jmax (corner, 2.0f)));
        g.setColour (withAlphaByte (juce::Colours::white, on ? 0x38 : 0x12));
        g.drawRoundedRectangle ({ body.getX() + 0.6f, body.getY() + 0.6f,
                                  juce::jmax (bodyW - 1.2f, 0.0f), juce::jmax (bodyH - 1.2f, 0.0f) },
                                corner, 1.0f);
    }

    const auto outline = button.findColour (juce::ComboBox::outlineColourId);
    g.setColour (on ? outline.withAlpha ((juce::uint8) 0) : outline);
    g.drawRoundedRectangle (body, corner, 1.0f);
}

void Look::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    if (button.getProperties().contains ("qfPower"))
        drawPowerButtonText (g, button);
    else
        LookAndFeel_V4::drawButtonText (g, button, highlighted, down);
}

void Look::drawPowerButtonText (juce::Graphics& g, juce::TextButton& button)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    const auto diameter = juce::jmin (h - 10.0f, 13.0f);
    const auto radius = diameter / 2.0f;
    const auto cx = 9.0f + radius;
    const auto cy = h / 2.0f + 0.5f;
    const bool on = button.getToggleState();

    g.setColour (on ? juce::Colours::white : kCyan);
    // The ring leaves a gap at 12 o'clock for the stem.
    g.strokePath (centredArc (cx, cy, radius, 0.62f, 5.6631856f), roundStroke (1.6f));
    g.drawLine (cx, cy - radius - 1.5f, cx, cy - 0.5f, 1.6f);

    g.setColour (button.findColour (on ? juce::TextButton::textColourOnId
                                       : juce::TextButton::textColourOffId));
    g.setFont (getTextButtonFont (button, button.getHeight()));
    const auto textLeft = diameter + 12.0f;
    g.drawText (button.getButtonText(),
                juce::Rectangle<float> (textLeft, 0.0f,
                                        juce::jmax (juce::jmax (w - textLeft, 0.0f) - 5.0f, 0.0f), h),
                juce::Justification::centred, true);
}

void Look::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                         juce::ComboBox& box)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const juce::Rectangle<float> body { 0.75f, 0.75f, juce::jmax (w - 1.5f, 0.0f),
                                        juce::jmax (h - 1.5f, 0.0f) };

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (body, 5.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (body, 5.0f, 0.7f);

    juce::Path chevron;
    chevron.startNewSubPath (w - 19.0f, h / 2.0f - 2.0f);
    chevron.lineTo (w - 15.0f, h / 2.0f + 2.0f);
    chevron.lineTo (w - 11.0f, h / 2.0f - 2.0f);
    g.setColour (withAlphaByte (box.findColour (juce::ComboBox::arrowColourId),
                                box.isEnabled() ? 0xe6 : 0x33));
    g.strokePath (chevron, roundStroke (1.5f));
}

juce::Font Look::getComboBoxFont (juce::ComboBox& box)
{
    return makeFont (juce::jmin (13.0f, (float) box.getHeight() * 0.55f), false);
}

void Look::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The chevron (drawComboBox) starts 19 px from the right.
    label.setBounds (1, 1, juce::jmax (box.getWidth() - 21, 0), juce::jmax (box.getHeight() - 2, 0));
    label.setBorderSize ({ 1, 5, 1, 1 });
    label.setFont (getComboBoxFont (box));
}

void Look::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                             float startAngle, float endAngle, juce::Slider& slider)
{
    const auto bounds = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (6.0f);
    const auto diameter = juce::jmin (juce::jmax (bounds.getWidth(), 0.0f),
                                      juce::jmax (bounds.getHeight(), 0.0f));
    const auto cx = bounds.getCentreX();
    const auto cy = bounds.getCentreY();
    const auto bodyR = (diameter - 22.0f) / 2.0f;
    const auto trackR = diameter / 2.0f - 3.0f;
    const auto shadowR = bodyR + 8.0f;

    juce::ColourGradient shadow (withAlphaByte (juce::Colours::black, 0x99), cx, cy + 3.5f,
                                 juce::Colours::transparentBlack, cx + shadowR, cy + 3.5f, true);
    shadow.addColour (0.92 * bodyR / shadowR, withAlphaByte (juce::Colours::black, 0x73));
    g.setGradientFill (shadow);
    g.fillEllipse (cx - shadowR, cy + 3.5f - shadowR, 2.0f * shadowR, 2.0f * shadowR);

    g.setColour (kPanel.brighter (0.25f));
    g.strokePath (centredArc (cx, cy, trackR, startAngle, endAngle), roundStroke (5.0f));

    const auto angle = startAngle + position * (endAngle - startAngle);
    g.setColour (slider.isColourSpecified (juce::Slider::rotarySliderFillColourId)
                     ? slider.findColour (juce::Slider::rotarySliderFillColourId)
                     : kCyan);
    g.strokePath (centredArc (cx, cy, trackR, startAngle, angle), roundStroke (5.0f));

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a546c), cx, cy - bodyR,
                                             juce::Colour (0xff07090d), cx, cy + bodyR, false));
    g.fillEllipse (cx - bodyR, cy - bodyR, 2.0f * bodyR, 2.0f * bodyR);

    const auto bevel = juce::jmax (0.11f * bodyR, 2.0f);
    const auto capR = juce::jmax (2.0f * bodyR - 2.0f * bevel, 0.0f) / 2.0f;
    juce::ColourGradient cap (juce::Colour (0xff353d52), cx - 0.4f * capR, cy - 0.55f * capR,
                              juce::Colour (0xff10131c), cx + 0.5f * capR, cy + 1.05f * capR, true);
    cap.addColour (0.55, juce::Colour (0xff1c2130));
    g.setGradientFill (cap);
    g.fillEllipse (cx - capR, cy - capR, 2.0f * capR, 2.0f * capR);

    const juce::PathStrokeType rimStroke (1.2f, juce::PathStrokeType::mitered,
                                          juce::PathStrokeType::butt);
    g.setColour (withAlphaByte (juce::Colours::white, 0x29));
    g.strokePath (centredArc (cx, cy, capR - 0.8f, -1.25f, 1.25f), rimStroke);
    g.setColour (withAlphaByte (juce::Colours::black, 0x59));
    g.strokePath (centredArc (cx, cy, capR - 0.8f, 2.0415926f, 4.241593f), rimStroke);

    const auto toKnob = juce::AffineTransform::rotation (angle).translated (cx, cy);
    juce::Path pointerShadow;
    pointerShadow.addRoundedRectangle (-2.6f, -(capR - 3.0f) - 1.0f, 5.2f, capR / 2.0f + 2.0f, 2.6f);
    g.setColour (withAlphaByte (juce::Colours::black, 0x73));
    g.fillPath (pointerShadow, toKnob);

    juce::Path needle;
    needle.addRoundedRectangle (-1.5f, -(capR - 3.0f), 3.0f, capR / 2.0f, 1.5f);
    g.setColour (kCream);
    g.fillPath (needle, toKnob);
}
} // namespace qf
