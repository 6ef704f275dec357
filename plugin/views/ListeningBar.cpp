#include "ListeningBar.h"

#include "Fonts.h"
#include "MultibandProcessor.h"
#include "Palette.h"
#include "ViewStyle.h"

ListeningBar::ListeningBar (MultibandProcessor& p) : processor (p), readout (p.listening()), history (p.published())
{
    for (auto* button : { &match, &delta })
    {
        button->setClickingTogglesState (true);
        // Worked by the mouse: a Return meant for something else never switches them.
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (*button);
    }
    match.setTooltip ("Match: Bypass plays the input at the processed sound's loudness (measured over the last 3 s of "
                      "processing, up to 12 dB either way), so a comparison is decided by tone and dynamics, not level. "
                      "Changes nothing while the plug-in is not bypassed. Not saved.");
    delta.setTooltip ("Delta: hear what the compressors take away (each band's signal times its gain less one, at its "
                      "level): silence where nothing is compressed. Not heard while bypassed. Not saved.");
    match.onClick = [this] { processor.setMatch (match.getToggleState()); };
    delta.onClick = [this] { processor.setDelta (delta.getToggleState()); };
    addAndMakeVisible (readout);
    addAndMakeVisible (history);
    tick();
}

void ListeningBar::tick()
{
    match.setToggleState (processor.isMatching(), juce::dontSendNotification);
    delta.setToggleState (processor.isDelta(), juce::dontSendNotification);
    // Bypass wins over Delta: the switch stays on but is drawn waiting.
    const bool bypassed = processor.apvts.getRawParameterValue ("bypass")->load() >= 0.5f;
    delta.setAlpha (bypassed && processor.isDelta() ? 0.45f : 1.0f);
    readout.tick();
    const float scale = history.scaleDb();
    const bool twoTraces = history.drawsTwoTraces();
    history.tick (bypassed, detectorchannels::of (processor.readParameters().stereo));
    if (history.scaleDb() != scale)
        repaint (scaleArea());
    if (history.drawsTwoTraces() != twoTraces)
        repaint (captionArea());
}

juce::Rectangle<int> ListeningBar::captionArea() const
{
    return history.getBounds().withY (history.getY() - kCaptionHeight).withHeight (kCaptionHeight);
}

juce::String ListeningBar::getTooltip()
{
    const auto* channels = history.channels();
    if (channels == nullptr || ! history.getBounds().getUnion (captionArea()).contains (getMouseXYRelative()))
        return {};
    juce::String tip = "Gain reduction of each band over the last 6 s; where its " + juce::String (channels->names[0]) + " and "
                     + channels->names[1] + " differ,";
    for (int c = 0; c < DetectorChannels::kCount; ++c)
        tip << (c == 0 ? " " : ", ") << channels->names[c] << " in " << kChannelInkNames[c];
    return tip;
}

juce::Rectangle<int> ListeningBar::scaleArea() const
{
    return history.getBounds().withX (history.getX() - kScaleWidth).withWidth (kScaleWidth - 4);
}

void ListeningBar::resized()
{
    auto area = getLocalBounds().reduced (12, 6);
    auto switches = area.removeFromLeft (70);
    match.setBounds (switches.removeFromTop (area.getHeight() / 2).reduced (0, 2));
    delta.setBounds (switches.reduced (0, 2));
    area.removeFromLeft (14);
    readout.setBounds (area.removeFromLeft (430));
    area.removeFromLeft (kScaleWidth);
    history.setBounds (area.withTrimmedTop (kCaptionHeight));
}

void ListeningBar::paint (juce::Graphics& g)
{
    g.fillAll (qf::kBg);
    g.setColour (qf::kCream.withAlpha (0.12f));
    g.fillRect (0, 0, getWidth(), 1);

    // Each panel's band above it, the scale left of the panels.
    g.setColour (qf::kCream.withAlpha (0.55f));
    g.setFont (qf::makeFont (9.0f, true));
    for (int b = 0; b < params::kNumBands; ++b)
    {
        const auto panel = history.panel (b).translated (history.getX(), history.getY());
        g.drawText (kBandCaptions[b], panel.withY (panel.getY() - kCaptionHeight).withHeight (kCaptionHeight - 1), juce::Justification::centredLeft,
                    false);
    }
    // Which colour is which channel's, where the history draws two traces.
    if (const auto* channels = history.channels(); channels != nullptr && history.drawsTwoTraces())
    {
        auto legend = captionArea().withHeight (kCaptionHeight - 1);
        for (int c = DetectorChannels::kCount - 1; c >= 0; --c)
        {
            g.setColour (kChannelInk[c]);
            g.drawText (channels->letters[c], legend.removeFromRight (10), juce::Justification::centredRight, false);
        }
        g.setColour (qf::kCream.withAlpha (0.55f));
    }
    const auto scale = scaleArea();
    g.drawText ("GR", scale.withY (scale.getY() - kCaptionHeight).withHeight (kCaptionHeight - 1), juce::Justification::centredRight, false);
    g.setFont (qf::makeFont (9.0f, false));
    g.drawText ("0", scale.withHeight (10), juce::Justification::centredRight, false);
    g.drawText ("-" + juce::String (history.scaleDb(), 0) + " dB", scale.withTrimmedTop (scale.getHeight() - 10), juce::Justification::centredRight,
                false);
}
