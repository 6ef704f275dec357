#include "BandControls.h"

#include "EngineParameters.h"
#include "Fonts.h"
#include "MultibandProcessor.h"
#include "Palette.h"
#include "TypedValue.h"
#include "ValueDisplay.h"
#include "ViewStyle.h"

namespace
{
// The captions' row, then the three rows of knobs.
constexpr int kCaptionTop = 2, kCaptionHeight = 18;
constexpr int kRowTop = kCaptionTop + kCaptionHeight, kRowHeight = 56;
constexpr int kKnobWidth = 114, kValueWidth = 58, kValueHeight = 16;
constexpr int kFocusWidth = 64;
// The column's centre to the focus box's left, and to the caption's right.
constexpr int kFocusOffset = -6;

constexpr int rowTop (int row) noexcept { return kRowTop + row * kRowHeight; }
} // namespace

BandControls::BandControls (MultibandProcessor& p) : processor (p)
{
    for (int k = 0; k < params::kNumBands; ++k)
    {
        setUpKnob (attackKnobs[k], attackAttachments[k], params::kAttack, k, 1);
        setUpKnob (releaseKnobs[k], releaseAttachments[k], params::kRelease, k, 0);
        setUpKnob (ratioKnobs[k], ratioAttachments[k], params::kBandRatio, k, 1);

        auto& box = focusBoxes[k];
        const auto& parameter = processor.parameter (params::kFocus, k);
        box.addItemList (parameter.getAllValueStrings(), 1);
        // Worked by the mouse, as the window's buttons: a key meant for something else
        // never changes it unseen.
        box.setWantsKeyboardFocus (false);
        addAndMakeVisible (box);
        focusAttachments[k] = std::make_unique<ComboBoxAttachment> (processor.apvts, params::id (params::kFocus, k), box);
        qf::showValueOf (box, parameter);
    }
}

void BandControls::setUpKnob (juce::Slider& knob, std::unique_ptr<SliderAttachment>& attachment, const params::Family& family, int band,
                              int decimals)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxRight, false, kValueWidth, kValueHeight);
    addAndMakeVisible (knob);
    const auto id = params::id (family, band);
    attachment = std::make_unique<SliderAttachment> (processor.apvts, id, knob);
    qf::refuseTextWithoutNumber (knob);
    knob.setNumDecimalPlacesToDisplay (decimals);
    qf::showValueOf (knob, processor.parameter (family, band));
}

void BandControls::showModes (bool ratiosPerBand, bool midSide)
{
    const auto choice = [] (const params::Family& family, auto value) { return juce::String (family.choices[(size_t) value]); };
    const auto ratioActs = "acts with " + juce::String (params::kRatioLink.name) + " at " + choice (params::kRatioLink, 1);
    const auto focusActs = "acts in " + choice (params::kStereo, StereoMode::midSide) + " only";
    for (int k = 0; k < params::kNumBands; ++k)
    {
        qf::showInactive (ratioKnobs[k], ratiosPerBand ? juce::String() : ratioActs);
        qf::showInactive (focusBoxes[k], midSide ? juce::String() : focusActs);
    }
}

float BandControls::columnCentre (int k) const noexcept
{
    return (float) (getWidth() - 88) * ((float) k + 0.5f) / (float) params::kNumBands + 44.0f;
}

void BandControls::resized()
{
    for (int k = 0; k < params::kNumBands; ++k)
    {
        const int centre = juce::roundToInt (columnCentre (k));
        const int x = centre - kKnobWidth / 2;
        attackKnobs[k].setBounds (x, rowTop (0), kKnobWidth, kRowHeight);
        releaseKnobs[k].setBounds (x, rowTop (1), kKnobWidth, kRowHeight);
        ratioKnobs[k].setBounds (x, rowTop (2), kKnobWidth, kRowHeight);
        focusBoxes[k].setBounds (centre + kFocusOffset, kCaptionTop, kFocusWidth, kCaptionHeight);
    }
}

void BandControls::paint (juce::Graphics& g)
{
    const auto label = [&g] (const juce::String& text, juce::Rectangle<float> box, juce::Justification j) { g.drawText (text, box, j, true); };

    const struct { const char* caption; const char* unit; } rows[] = { { "ATTACK", "ms" }, { "RELEASE", "ms" }, { "RATIO", "" } };
    for (int row = 0; row < 3; ++row)
    {
        const auto top = (float) rowTop (row);
        g.setColour (qf::kCream.withAlpha ((juce::uint8) 0x99));
        g.setFont (qf::makeFont (10.0f, true));
        label (rows[row].caption, { 14.0f, top + 16.0f, 50.0f, 12.0f }, juce::Justification::centredLeft);
        g.setColour (qf::kCream.withAlpha ((juce::uint8) 0x66));
        g.setFont (qf::makeFont (9.0f, false));
        label (rows[row].unit, { 14.0f, top + 28.0f, 50.0f, 11.0f }, juce::Justification::centredLeft);
    }

    g.setColour (qf::kCream.withAlpha ((juce::uint8) 0x99));
    g.setFont (qf::makeFont (11.0f, true));
    for (int k = 0; k < params::kNumBands; ++k)
    {
        const auto right = (float) (juce::roundToInt (columnCentre (k)) + kFocusOffset - 4);
        label (kBandCaptions[k], { right - 60.0f, (float) kCaptionTop, 60.0f, (float) kCaptionHeight }, juce::Justification::centredRight);
    }
}
