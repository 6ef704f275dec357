#include "ScaledEditor.h"

#include "Palette.h"

namespace qf
{
namespace
{
float scaleFromText (const juce::String& text)
{
    const int percent = text.trim().getIntValue();
    return percent == 85 ? 0.85f : percent == 75 ? 0.75f : 1.0f;
}
} // namespace

juce::File uiScaleFile()
{
#if JUCE_MAC
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Application Support");
#else
    // The XDG base directory for settings, as desktop users expect.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto folder = juce::File::isAbsolutePath (xdg) ? juce::File (xdg)
                                                        : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
#endif
    return folder.getChildFile ("Quillfen Audio").getChildFile ("window-size.txt");
}

ScaledEditor::ScaledEditor (juce::AudioProcessor& owner, juce::AudioProcessorEditor* innerEditor)
    : juce::AudioProcessorEditor (owner), inner (innerEditor)
{
    addAndMakeVisible (*inner);

    scaleButton.setColour (juce::TextButton::buttonColourId, kPanel);
    scaleButton.setColour (juce::TextButton::textColourOffId, kCream.withAlpha ((juce::uint8) 0xb2));
    scaleButton.setTooltip ("Window size");
    scaleButton.onClick = [this] { cycleScale(); };
    addAndMakeVisible (scaleButton);

    scale = scaleFromText (uiScaleFile().loadFileAsString());
    apply();
    resized();
}

void ScaledEditor::apply()
{
    applying = true;
    const int wi = inner->getWidth(), hi = inner->getHeight();
    inner->setBounds (0, 0, wi, hi);
    inner->setTransform (juce::AffineTransform::scale (scale).translated (0.0f, (float) kStripHeight));
    scaleButton.setButtonText (juce::String (juce::roundToInt (scale * 100.0f)) + "%");
    setSize (juce::roundToInt ((float) wi * scale), juce::roundToInt ((float) hi * scale) + kStripHeight);
    scaleButton.toFront (false);
    applying = false;
}

void ScaledEditor::cycleScale()
{
    scale = scale > 0.9f ? 0.85f : scale > 0.8f ? 0.75f : 1.0f;
    // Written through a temporary file and a rename; a failure only means the size is
    // not remembered.
    const auto file = uiScaleFile();
    file.getParentDirectory().createDirectory();
    file.replaceWithText (juce::String (juce::roundToInt (scale * 100.0f)));
    apply();
}

void ScaledEditor::paint (juce::Graphics& g)
{
    g.fillAll (kBg);
    g.setColour (kCream.withAlpha ((juce::uint8) 0x0f));
    g.fillRect (0, kStripHeight - 1, getWidth(), 1);
}

void ScaledEditor::resized()
{
    scaleButton.setBounds (getWidth() - 50, 4, 44, 18);
}

void ScaledEditor::childBoundsChanged (juce::Component* child)
{
    if (child == inner.get() && ! applying)
        apply();
}
} // namespace qf
