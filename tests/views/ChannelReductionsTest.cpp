// Each band's two reductions where the stereo mode has two detectors: the graph's number
// with both and their letters, its tooltip naming them, the reduction history's two
// traces and their legend, all from music played through the processor louder on one
// side; drawn as one where the two are the same within the last digit.
#include "BandGraphPainter.h"
#include "ListeningBar.h"
#include "MultibandEditor.h"
#include "MultibandGraph.h"
#include "RecordingContext.h"
#include "ScaledEditor.h"
#include "ViewStyle.h"
#include "EditorWindow.h"
#include "ViewsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace channelreductionstest
{
// Every band over its threshold, compressing hard.
const Settings kCompressed { { "link", 0.0f }, { "thr1", -30.0f }, { "thr2", -24.0f }, { "thr3", -30.0f },
                             { "thr4", -36.0f }, { "thr5", -42.0f }, { "ratio", 8.0f } };

struct ModeCase
{
    const char* what;
    StereoMode mode;
    float rightGain;
    const char* letters; // the two letters the readouts show, nullptr: drawn as one
};

const ModeCase kModes[] = {
    { "Linked, left louder", StereoMode::linked, 0.2f, nullptr },
    { "Unlinked, left louder", StereoMode::unlinked, 0.2f, "LR" },
    { "Mid/Side, left louder", StereoMode::midSide, 0.2f, "MS" },
    // The same music on both sides: both detectors reduce alike.
    { "Unlinked, both sides alike", StereoMode::unlinked, 1.0f, nullptr },
};

void play (MultibandProcessor& p, const ModeCase& c, const std::function<void()>& refresh)
{
    applySettings (p, {}, kCompressed);
    setReal (p, "stereo", (float) c.mode);
    playMusicLike (p, 90, [&] (int) { refresh(); }, c.rightGain);
}

// Band b's reduction readout as the graph drew it: the text on its plate under the
// threshold number.
std::vector<DrawOp> plotTexts (MultibandGraph& graph)
{
    RecordingContext recorded;
    {
        juce::Graphics g (recorded);
        bandgraphpainter::paintReadingsAndControls (g, BandGraphGeometry ((float) graph.getWidth(), (float) graph.getHeight()),
                                                    graph.snapshot());
    }
    std::vector<DrawOp> found;
    for (const auto& op : recorded.texts())
        if (op.bounds.getY() > 60.0f && op.text.containsAnyOf ("-") && op.bounds.getY() < (float) graph.getHeight() - 20.0f)
            found.push_back (op);
    return found;
}

TEST (ChannelReductions, TheGraphsNumbersNameEachChannelByMode)
{
    for (const auto& c : kModes)
    {
        MultibandProcessor processor;
        MultibandGraph graph { processor, processor.published() };
        graph.setSize (780, 318);
        play (processor, c, [&] { graph.tick(); });
        const auto& shown = graph.analyser.channelGrDisplayDb;

        // The low band: wide enough for both figures.
        ASSERT_GT (graph.analyser.grDisplayDb[0], 3.0f) << c.what;
        const auto texts = plotTexts (graph);
        const auto lowBand = std::find_if (texts.begin(), texts.end(), [] (const DrawOp& op) { return op.bounds.getX() < 227.0f && op.text != "-30.0"; });
        ASSERT_NE (lowBand, texts.end()) << c.what;
        const auto tipAt = juce::Point<float> (lowBand->bounds.getX() + 3.0f, lowBand->bounds.getY() - 4.0f);
        graph.mouseMove (mouseAt (graph, tipAt));
        const auto tip = graph.getTooltip();

        if (c.letters == nullptr)
        {
            EXPECT_EQ (lowBand->text, "-" + juce::String (graph.analyser.grDisplayDb[0], 1)) << c.what;
            // Where the mode has two detectors the tooltip still names both.
            EXPECT_EQ (tip.contains ("gain reduction"), detectorchannels::of (c.mode) != nullptr) << c.what << ": " << tip;
            continue;
        }
        // The louder left reduced more: left over right, mid over side.
        EXPECT_GT (shown[0][0], shown[1][0] + 0.5f) << c.what;
        const juce::String first = juce::String::charToString ((juce::juce_wchar) c.letters[0]),
                           second = juce::String::charToString ((juce::juce_wchar) c.letters[1]);
        EXPECT_EQ (lowBand->text, first + " -" + juce::String (shown[0][0], 1) + " " + second + " -" + juce::String (shown[1][0], 1)) << c.what;
        const auto* names = detectorchannels::of (c.mode);
        EXPECT_EQ (tip, "LOW gain reduction: " + juce::String (names->names[0]) + " " + juce::String (shown[0][0], 1) + " dB, " + names->names[1] + " "
                            + juce::String (shown[1][0], 1) + " dB")
            << c.what;
        // The narrow high band has room for the larger only, with its letter; narrower
        // still, for the larger alone, as one.
        const int larger = shown[1][4] > shown[0][4] ? 1 : 0;
        const auto largerText = "-" + juce::String (shown[larger][4], 1);
        const struct { int width; juce::String text; } narrower[] = {
            { 1000, largerText + " " + juce::String::charToString ((juce::juce_wchar) c.letters[larger]) },
            { 780, largerText },
        };
        for (const auto& n : narrower)
        {
            graph.setSize (n.width, 318);
            const auto highTexts = plotTexts (graph);
            const float highEdge = BandGraphGeometry ((float) n.width, 318.0f).x (11000.0f);
            const auto high = std::find_if (highTexts.begin(), highTexts.end(),
                                            [highEdge] (const DrawOp& op) { return op.bounds.getX() > highEdge && op.text != "-42.0"; });
            ASSERT_NE (high, highTexts.end()) << c.what;
            EXPECT_EQ (high->text, n.text) << c.what << ", " << n.width << " px";
        }
    }
}

// A hand-made frame: the low band reducing, its two channels a little or clearly apart.
struct Frame
{
    float spectrumDb[SpectrumAnalyser::kPoints];
    float levelDb[params::kNumBands];
    float grDb[params::kNumBands] {};
    float channelGrDb[2][params::kNumBands] {};

    Frame (float first, float second)
    {
        for (int i = 0; i < SpectrumAnalyser::kPoints; ++i)
            spectrumDb[i] = -30.0f + 6.0f * std::sin ((float) i * 0.07f);
        std::fill (std::begin (levelDb), std::end (levelDb), -20.0f);
        grDb[0] = std::max (first, second);
        channelGrDb[0][0] = first;
        channelGrDb[1][0] = second;
    }

    juce::Image paint (const DetectorChannels* channels) const
    {
        BandGraphSnapshot snap;
        const float edges[] = { 30.0f, 160.0f, 800.0f, 4000.0f, 11000.0f, 20000.0f };
        std::copy (std::begin (edges), std::end (edges), std::begin (snap.edges));
        for (auto& band : snap.bands)
            band = { false, false, -30.0f, 0.0f };
        snap.spectrumDb = spectrumDb;
        snap.levelDisplayDb = levelDb;
        snap.grDisplayDb = grDb;
        snap.channelGrDisplayDb = channelGrDb;
        snap.channels = channels;
        const BandGraphGeometry geo (780.0f, 318.0f);
        juce::Image image (juce::Image::RGB, 780, 318, true);
        juce::Graphics g (image);
        bandgraphpainter::paintBackground (g, geo);
        bandgraphpainter::paintReadingsAndControls (g, geo, snap);
        return image;
    }
};

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

TEST (ChannelReductions, TwoWithinTheLastDigitAreDrawnAsLinkedDrawsThem)
{
    const struct { float first, second; bool apart; } cases[] = {
        { 3.0f, 3.0f, false }, { 3.0f, 3.04f, false }, { 3.04f, 3.0f, false }, { 3.0f, 3.1f, true }, { 3.2f, 3.0f, true }, { 6.0f, 0.0f, true },
    };
    for (const auto& c : cases)
    {
        const Frame frame (c.first, c.second);
        const auto linked = frame.paint (nullptr);
        for (const auto* channels : { &detectorchannels::kLeftRight, &detectorchannels::kMidSide })
            EXPECT_EQ (samePixels (frame.paint (channels), linked), ! c.apart) << c.first << " and " << c.second << ", " << channels->letters[0];
    }
}

// Pixels near a colour.
int pixelsOf (const juce::Image& image, juce::Colour colour)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            count += std::abs (p.getRed() - colour.getRed()) + std::abs (p.getGreen() - colour.getGreen()) + std::abs (p.getBlue() - colour.getBlue()) < 12 ? 1 : 0;
        }
    return count;
}

TEST (ChannelReductions, TheHistoryDrawsBothTracesWithTheirLegend)
{
    for (const auto& c : kModes)
    {
        EditorWindow w;
        play (w.processor, c, [&] { w.bar.tick(); });
        const auto& history = w.bar.getHistory();
        float first = 0.0f, second = 0.0f;
        for (int ago = 0; ago < 60; ++ago)
            first = std::max (first, history.reductionDb (0, 0, ago)), second = std::max (second, history.reductionDb (0, 1, ago));
        ASSERT_GT (first, 3.0f) << c.what;

        const auto image = w.bar.createComponentSnapshot (history.getBounds(), true, 1.0f);
        const auto inkOf = [] (juce::Colour ink) { return qf::kPanel.overlaidWith (ink.withAlpha (kReduction.getAlpha())); };
        RecordingContext recorded;
        {
            juce::Graphics g (recorded);
            w.bar.paint (g);
        }
        juce::String captions;
        for (const auto& op : recorded.texts())
            if (op.bounds.getY() < (float) history.getY())
                captions << op.text << " ";

        if (c.letters == nullptr)
        {
            EXPECT_NEAR (first, second, 0.05f) << c.what;
            EXPECT_EQ (pixelsOf (image, inkOf (kChannelInk[1])), 0) << c.what;
            EXPECT_EQ (captions.trim(), "LOW LO MID MID HI MID HIGH GR") << c.what;
            continue;
        }
        EXPECT_GT (first, second + 0.5f) << c.what;
        // The right or side trace above the left or mid one, which shows below it.
        EXPECT_GT (pixelsOf (image, inkOf (kChannelInk[1])), 10) << c.what;
        EXPECT_GT (pixelsOf (image, inkOf (kChannelInk[0])), 10) << c.what;
        EXPECT_TRUE (captions.contains (juce::String ("HIGH ") + c.letters[1])) << c.what << ": " << captions;
        EXPECT_TRUE (captions.contains (juce::String (" ") + c.letters[0] + " ")) << c.what << ": " << captions;
    }
}
} // namespace channelreductionstest
