#include "MultibandEditor.h"

#include "BinaryData.h"
#include "MultibandProcessor.h"
#include "ViewStyle.h"
#include "Fonts.h"
#include "Palette.h"
#include "TypedValue.h"
#include "ValueDisplay.h"

namespace
{
constexpr int kMeterColumn = 62;
constexpr int kWarmUpTicks = 12;
// Where the graph and the knob rows end, below the toolkit editor.
constexpr int kKnobsBottom = 506;

// Decoded as the PNG it is: JUCE's decoder-by-content would bring every image codec (and
// their libraries) into the plug-in.
juce::Image logo()
{
    juce::MemoryInputStream png (BinaryData::logo_png, BinaryData::logo_pngSize, false);
    return juce::PNGImageFormat().decodeImage (png);
}
} // namespace

std::unique_ptr<MultibandEditor> MultibandEditor::create (MultibandProcessor& p)
{
    auto feed = [&published = p.published()] { return published.largestGainReductionDb(); };
    auto toolkit = std::make_unique<qf::Editor> (
        p, p.apvts, juce::StringArray { "!bypass", "ratio", "~link", "auto", "lvlall", "dry", "out" }, "Braidwell", "GR",
        std::move (feed), 24.0f, std::function<juce::String()> {}, 0, 0,
        logo());

    const int toolkitWidth = toolkit->getWidth(), toolkitHeight = toolkit->getHeight();
    auto editor = std::make_unique<MultibandEditor> (p, std::move (toolkit));
    editor->setSize (std::max (toolkitWidth, 780) + kMeterColumn, toolkitHeight + kKnobsBottom + ListeningBar::kHeight);
    for (int i = 0; i < kWarmUpTicks; ++i)
        editor->graph.tick();
    return editor;
}

MultibandEditor::MultibandEditor (MultibandProcessor& p, std::unique_ptr<qf::Editor> toolkit)
    : juce::AudioProcessorEditor (p), processor (p), toolkitEditor (std::move (toolkit)), graph (p, p.published()), outMeter (p.published()), listeningBar (p)
{
    // It draws its whole area (see paint), so the window need not draw beneath it.
    setOpaque (true);
    setLookAndFeel (&look);
    toolkitFrame.addAndMakeVisible (*toolkitEditor);
    toolkitFrame.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (toolkitFrame);
    addAndMakeVisible (graph);
    addAndMakeVisible (outMeter);
    addAndMakeVisible (listeningBar);

    for (int k = 0; k < params::kNumBands; ++k)
        setUpKnob (attackKnobs[k], attackAttachments[k], params::id (params::kAttack, k), 1);
    for (int k = 0; k < params::kNumBands; ++k)
        setUpKnob (releaseKnobs[k], releaseAttachments[k], params::id (params::kRelease, k), 0);

    // The knobs made their text boxes before they had a parent with our look.
    sendLookAndFeelChange();

    // One refresh for the whole window: ours drives the toolkit editor's refresh too.
    toolkitEditor->stopTimer();
    verticalBlank = juce::VBlankAttachment (this, [this] {
        if (pacer.isDue (juce::Time::getMillisecondCounterHiRes()))
            refresh();
    });
}

MultibandEditor::~MultibandEditor()
{
    setLookAndFeel (nullptr);
}

void MultibandEditor::refresh()
{
    graph.tick();
    outMeter.tick();
    listeningBar.tick();
    // The toolkit's own meter sits behind the frame, where the output meter stands; of its
    // refresh only the header's latency readout shows.
    const auto toolkitAreas = toolkitEditor->advanceRefresh();
    if (! toolkitAreas.header.isEmpty())
        toolkitEditor->repaint (toolkitAreas.header);
}

void MultibandEditor::setUpKnob (juce::Slider& knob, std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
                                 const juce::String& paramId, int decimals)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 58, 16);
    addAndMakeVisible (knob);
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.apvts, paramId, knob);
    qf::refuseTextWithoutNumber (knob);
    knob.setNumDecimalPlacesToDisplay (decimals);
    qf::showValueOf (knob, *processor.apvts.getParameter (paramId));
}

float MultibandEditor::columnCentre (int k) const noexcept
{
    return (float) (getWidth() - kMeterColumn - 88) * ((float) k + 0.5f) / (float) params::kNumBands + 44.0f;
}

void MultibandEditor::resized()
{
    const int w = getWidth();
    const int wt = toolkitEditor->getWidth(), ht = toolkitEditor->getHeight();

    // The frame hides the toolkit editor's own meter column; the output meter takes its place.
    toolkitFrame.setBounds ((w - wt + 8) / 2 - 12, 0, wt - 70, ht);
    toolkitEditor->setBounds (0, 0, wt, ht);
    graph.setBounds (0, ht, w - kMeterColumn, 318);
    outMeter.setBounds (w - 68, ht - 14, 62, 332);

    for (int k = 0; k < params::kNumBands; ++k)
    {
        const int x = juce::roundToInt (columnCentre (k) - 32.0f);
        attackKnobs[k].setBounds (x, ht + 338, 64, 78);
        releaseKnobs[k].setBounds (x, ht + 416, 64, 78);
    }
    listeningBar.setBounds (0, ht + kKnobsBottom, w, ListeningBar::kHeight);
}

void MultibandEditor::paint (juce::Graphics& g)
{
    const float ht = (float) toolkitEditor->getHeight();
    g.fillAll (qf::kBg);

    const auto label = [&g] (const juce::String& text, juce::Rectangle<float> box, juce::Justification j) { g.drawText (text, box, j, true); };

    g.setColour (qf::kCream.withAlpha ((juce::uint8) 0x99));
    g.setFont (qf::makeFont (10.0f, true));
    label ("ATTACK", { 14.0f, ht + 354.0f, 50.0f, 12.0f }, juce::Justification::centredLeft);
    label ("RELEASE", { 14.0f, ht + 432.0f, 50.0f, 12.0f }, juce::Justification::centredLeft);

    g.setColour (qf::kCream.withAlpha ((juce::uint8) 0x66));
    g.setFont (qf::makeFont (9.0f, false));
    label ("ms", { 14.0f, ht + 366.0f, 50.0f, 11.0f }, juce::Justification::centredLeft);
    label ("ms", { 14.0f, ht + 444.0f, 50.0f, 11.0f }, juce::Justification::centredLeft);

    g.setColour (qf::kCream.withAlpha ((juce::uint8) 0x99));
    g.setFont (qf::makeFont (11.0f, true));
    for (int k = 0; k < params::kNumBands; ++k)
        label (kBandCaptions[k], { (float) (juce::roundToInt (columnCentre (k)) - 50), ht + 321.0f, 100.0f, 14.0f },
               juce::Justification::centred);
}
