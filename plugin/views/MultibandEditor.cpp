#include "MultibandEditor.h"

#include "BinaryData.h"
#include "EngineParameters.h"
#include "MultibandProcessor.h"
#include "Palette.h"
#include "RatioLinkSwitch.h"

namespace
{
constexpr int kMeterColumn = 62;
constexpr int kWarmUpTicks = 12;
constexpr int kGraphHeight = 318;
// Where the graph and the bands' controls end, below the toolkit editor.
constexpr int kKnobsBottom = kGraphHeight + BandControls::kHeight;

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
        p, p.apvts, juce::StringArray { "!bypass", "ratio", "ratiolink", "^~link", "stereo", "^auto", "lvlall", "dry", "out" }, "Braidwell", "GR",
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
    : juce::AudioProcessorEditor (p), processor (p), toolkitEditor (std::move (toolkit)), graph (p, p.published()), outMeter (p.published()), listeningBar (p), bandControls (p)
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
    addAndMakeVisible (bandControls);

    // Switched in the window, Ratio Link hands each band the shared ratio.
    if (auto* ratioLink = toolkitEditor->findControl (params::id (params::kRatioLink)); ratioLink != nullptr && ratioLink->button != nullptr)
        ratioLink->button->onClick = [&p] { ratiolinkswitch::flip (p); };
    const auto watch = [this] (const params::Family& family) {
        auto attachment = std::make_unique<juce::ParameterAttachment> (processor.parameter (family), [this] (float) { showModes(); });
        attachment->sendInitialUpdate();
        return attachment;
    };
    stereoWatch = watch (params::kStereo);
    ratioLinkWatch = watch (params::kRatioLink);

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

void MultibandEditor::showModes()
{
    const auto valueOf = [this] (const params::Family& family) {
        const auto& parameter = processor.parameter (family);
        return parameter.convertFrom0to1 (parameter.getValue());
    };
    const bool perBand = params::isOn (valueOf (params::kRatioLink));
    const bool midSide = processor.readParameters().stereo == StereoMode::midSide;
    bandControls.showModes (perBand, midSide);
    const auto sharedActs = "acts with " + juce::String (params::kRatioLink.name) + " at " + params::kRatioLink.choices[0];
    toolkitEditor->showInactive (params::id (params::kRatio), perBand ? sharedActs : juce::String());
}

void MultibandEditor::resized()
{
    const int w = getWidth();
    const int wt = toolkitEditor->getWidth(), ht = toolkitEditor->getHeight();

    // The frame hides the toolkit editor's own meter column; the output meter takes its place.
    toolkitFrame.setBounds ((w - wt + 8) / 2 - 12, 0, wt - 70, ht);
    toolkitEditor->setBounds (0, 0, wt, ht);
    graph.setBounds (0, ht, w - kMeterColumn, kGraphHeight);
    outMeter.setBounds (w - 68, ht - 14, 62, kGraphHeight + 14);
    bandControls.setBounds (0, ht + kGraphHeight, w - kMeterColumn, BandControls::kHeight);
    listeningBar.setBounds (0, ht + kKnobsBottom, w, ListeningBar::kHeight);
}

void MultibandEditor::paint (juce::Graphics& g)
{
    g.fillAll (qf::kBg);
}
