// The listening row: the loudness readout and the reduction history as painted after real
// audio through the processor (a reference picture), the over in red, a click's reset, the
// switches driving the processor's listening aids, and a history that paints without
// allocating.
#include "AllocationCounter.h"
#include "ListeningBar.h"
#include "MultibandEditor.h"
#include "Palette.h"
#include "ViewStyle.h"
#include "ScaledEditor.h"
#include "RecordingContext.h"
#include "EditorWindow.h"
#include "ViewsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace listeningbartest
{
// Loud and quiet halves of each second, so the bands' reduction rises and falls; the
// window's refresh (every 33 ms) is ticked as the audio plays.
void playLoudAndQuiet (MultibandProcessor& p, ListeningBar& bar, int seconds)
{
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (5);
    const int blocks = seconds * 48000 / 512;
    double nextTick = 0.0;
    for (int n = 0; n < blocks; ++n)
    {
        for (int i = 0; i < 512; ++i)
        {
            const double t = (n * 512 + i) / 48000.0;
            const float level = std::fmod (t, 1.0) < 0.5 ? 0.8f : 0.15f;
            const float sample = level * (0.6f * (float) std::sin (2 * M_PI * 70 * t) + 0.25f * (float) std::sin (2 * M_PI * 1500 * t)
                                          + 0.1f * (float) std::sin (2 * M_PI * 7000 * t) + 0.1f * (random.nextFloat() - 0.5f));
            block.setSample (0, i, sample);
            block.setSample (1, i, sample);
        }
        p.processBlock (block, midi);
        const double now = (n + 1) * 512 / 48000.0;
        if (now >= nextTick)
        {
            bar.tick();
            nextTick += 0.033;
        }
    }
}

bool holdsColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - colour.getRed()) + std::abs (p.getGreen() - colour.getGreen()) + std::abs (p.getBlue() - colour.getBlue()) < 40)
                return true;
        }
    return false;
}

TEST (ListeningBar, LooksAsItDidAfterMusicThatComesAndGoes)
{
    EditorWindow w;
    applySettings (w.processor, "Drum Bus Punch");
    playLoudAndQuiet (w.processor, w.bar, 8);
    const auto image = w.bar.createComponentSnapshot (w.bar.getLocalBounds(), true, 1.0f);

    // Every band that reduced has its reduction in its own panel, in the graph's colour for
    // it; one that did not has none; and the readings stand in place of "--".
    const auto& history = w.bar.getHistory();
    int reducing = 0;
    for (int band = 0; band < params::kNumBands; ++band)
    {
        float most = 0.0f;
        for (int ago = 0; ago < ReductionHistory::kColumns; ++ago)
            most = std::max (most, history.reductionDb (band, ago));
        const auto panel = history.panel (band).translated (history.getX(), history.getY());
        const bool shows = most / history.scaleDb() * (float) panel.getHeight() >= 0.5f; // a pixel's worth
        EXPECT_EQ (holdsColour (image, panel, qf::kPanel.overlaidWith (kReduction)), shows) << "band " << band << ", " << most << " dB";
        reducing += shows ? 1 : 0;
    }
    EXPECT_GE (reducing, 3);
    const auto& shown = w.bar.getReadout().figures();
    for (const float figure : { shown.inShortTerm, shown.outShortTerm, shown.inIntegrated, shown.outIntegrated, shown.truePeakMax })
        EXPECT_FALSE (std::isnan (figure));

    // Each major version of JUCE has its own pictures (see ReferenceImageTest.cpp).
    const juce::File reference
        = juce::File (BRAIDWELL_REFERENCE_DIR).getChildFile ("juce" + juce::String (JUCE_MAJOR_VERSION)).getChildFile ("listening-bar.png");
    const auto actual = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("snapshots").getChildFile ("listening-bar.png");
    actual.getParentDirectory().createDirectory();
    actual.deleteFile();
    {
        juce::FileOutputStream out (actual);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    if (juce::SystemStats::getEnvironmentVariable ("BRAIDWELL_UPDATE_REFERENCE_IMAGES", {}) == "1")
    {
        ASSERT_TRUE (actual.copyFileTo (reference));
    }
    const auto expected = juce::ImageFileFormat::loadFrom (reference);
    ASSERT_TRUE (expected.isValid()) << "BRAIDWELL_UPDATE_REFERENCE_IMAGES=1 writes " << reference.getFullPathName();
    ASSERT_EQ (expected.getBounds(), image.getBounds());
    int differing = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            differing += expected.getPixelAt (x, y) == image.getPixelAt (x, y) ? 0 : 1;
    EXPECT_LE (differing, image.getWidth() * image.getHeight() / 1000) << "this run's picture is " << actual.getFullPathName();
}

TEST (ListeningBar, AnOverIsRedAndAClickStartsTheReadingsAgain)
{
    EditorWindow w;
    // Pushed 12 dB: the output's true peak passes the ceiling.
    applySettings (w.processor, {}, { { "out", 12.0f } });
    playLoudAndQuiet (w.processor, w.bar, 4);
    auto& readout = w.bar.getReadout();
    EXPECT_GT (readout.figures().truePeakMax, -1.0f);
    auto image = readout.createComponentSnapshot (readout.getLocalBounds(), true, 1.0f);
    const auto maxCell = juce::Rectangle<int> ((int) ((float) readout.getWidth() * 0.72f), readout.getHeight() * 2 / 3, readout.getWidth() / 4,
                                               readout.getHeight() / 3);
    EXPECT_TRUE (holdsColour (image, maxCell, qf::kRed));

    // A click, then the output turned down: the largest peak is the new audio's, no over.
    readout.mouseDown (mouseAt (readout, { 10.0f, 10.0f }));
    EXPECT_TRUE (std::isnan (readout.figures().outIntegrated));
    setReal (w.processor, "out", -12.0f);
    juce::AudioBuffer<float> quiet (2, 512);
    juce::MidiBuffer midi;
    for (int n = 0; n < 100; ++n)
    {
        for (int i = 0; i < 512; ++i)
            for (int c = 0; c < 2; ++c)
                quiet.setSample (c, i, 0.2f * (float) std::sin (0.05 * (n * 512 + i)));
        w.processor.processBlock (quiet, midi);
    }
    readout.tick();
    EXPECT_LT (readout.figures().truePeakMax, -1.0f);
    image = readout.createComponentSnapshot (readout.getLocalBounds(), true, 1.0f);
    EXPECT_FALSE (holdsColour (image, maxCell, qf::kRed));
}

// A processor made in memory that holds zeros, as a host's first instance gets fresh pages
// (where a figure never written reads 0.0).
struct FreshWindow
{
    static constexpr size_t kAlign = alignof (MultibandProcessor);
    static constexpr size_t kSize = (sizeof (MultibandProcessor) + kAlign - 1) / kAlign * kAlign;
    ScopedConfigHome home;
    void* memory = std::memset (std::aligned_alloc (kAlign, kSize), 0, kSize);
    MultibandProcessor& processor = *new (memory) MultibandProcessor (createPluginWindow);
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditor() };
    ListeningBar& bar = dynamic_cast<MultibandEditor&> (dynamic_cast<qf::ScaledEditor&> (*editor).getInner()).getListeningBar();

    ~FreshWindow()
    {
        editor.reset();
        processor.~MultibandProcessor();
        std::free (memory);
    }
};

// The texts the readout paints, and whether any is in the over's red.
std::pair<juce::StringArray, bool> paintedFigures (LoudnessReadout& readout)
{
    RecordingContext context;
    {
        juce::Graphics g (context);
        readout.paint (g);
    }
    juce::StringArray texts;
    bool red = false;
    for (const auto& op : context.texts())
    {
        texts.add (op.text);
        red = red || op.colour() == qf::kRed;
    }
    return { texts, red };
}

TEST (ListeningBar, ShowsNoFiguresUntilSomethingIsMeasured)
{
    // A host that shows the window before it processes (or prepares and waits), a prepare
    // for a new rate after music, and a click on the readout with no audio after it: "--",
    // never a 0.0 that was not measured, nor a red over.
    FreshWindow w;
    auto& readout = w.bar.getReadout();
    const auto expectNone = [&readout, &w] (const char* when) {
        w.bar.tick();
        const auto& f = readout.figures();
        for (const float figure : { f.inShortTerm, f.outShortTerm, f.inIntegrated, f.outIntegrated, f.truePeak, f.truePeakMax })
            EXPECT_TRUE (std::isnan (figure)) << when;
        const auto [texts, red] = paintedFigures (readout);
        const auto all = texts.joinIntoString (" | ");
        EXPECT_FALSE (all.containsAnyOf ("0123456789")) << when << ": " << all;
        EXPECT_TRUE (all.contains ("max -- dBTP")) << when << ": " << all;
        EXPECT_FALSE (red) << when;
    };
    expectNone ("never prepared");
    w.processor.prepareToPlay (48000.0, 512);
    expectNone ("prepared, nothing processed");

    playLoudAndQuiet (w.processor, w.bar, 4);
    EXPECT_FALSE (std::isnan (readout.figures().outShortTerm));
    w.processor.prepareToPlay (44100.0, 256);
    expectNone ("prepared again after music");

    playLoudAndQuiet (w.processor, w.bar, 2);
    readout.mouseDown (mouseAt (readout, { 10.0f, 10.0f }));
    expectNone ("reset, no audio since");
}

TEST (ListeningBar, SwitchesDriveTheProcessorsListeningAids)
{
    EditorWindow w;
    w.bar.getMatchButton().triggerClick();
    w.bar.getDeltaButton().triggerClick();
    dispatchPendingMessages();
    EXPECT_TRUE (w.processor.isMatching());
    EXPECT_TRUE (w.processor.isDelta());
    // Set elsewhere (another window of the same instance), shown on the next refresh.
    w.processor.setDelta (false);
    w.bar.tick();
    EXPECT_FALSE (w.bar.getDeltaButton().getToggleState());
    // While bypassed, Delta waits: drawn dimmed.
    w.processor.setDelta (true);
    setReal (w.processor, "bypass", 1.0f);
    w.bar.tick();
    EXPECT_LT (w.bar.getDeltaButton().getAlpha(), 1.0f);
}

// The most any band reduced over the history's six seconds, in dB.
float largestShown (const ReductionHistory& history)
{
    float most = 0.0f;
    for (int band = 0; band < params::kNumBands; ++band)
        for (int ago = 0; ago < ReductionHistory::kColumns; ++ago)
            most = std::max (most, history.reductionDb (band, ago));
    return most;
}

TEST (ReductionHistory, RestsWhileBypassedAsTheHostIsTold)
{
    EditorWindow w;
    applySettings (w.processor, "Drum Bus Punch");
    playLoudAndQuiet (w.processor, w.bar, 3);
    const auto& history = w.bar.getHistory();
    ASSERT_GT (largestShown (history), 3.0f);

    // Bypassed for longer than the history reaches back: the engine still measures (its
    // readings go to no host), and the history shows none, as the host's meters and the
    // graph do.
    setReal (w.processor, "bypass", 1.0f);
    playLoudAndQuiet (w.processor, w.bar, 7);
    EXPECT_GT (w.processor.published().largestGainReductionDb(), 0.0f);
    EXPECT_EQ (w.processor.hostGainReductionDb(), 0.0f);
    EXPECT_EQ (largestShown (history), 0.0f);
    const auto image = w.bar.createComponentSnapshot (history.getBounds(), true, 1.0f);
    EXPECT_FALSE (holdsColour (image, image.getBounds(), qf::kPanel.overlaidWith (kReduction)));

    setReal (w.processor, "bypass", 0.0f);
    playLoudAndQuiet (w.processor, w.bar, 1);
    EXPECT_GT (largestShown (history), 3.0f);
}

TEST (ReductionHistory, EachBandLabelledOnAScaleThatHoldsWhatIsShown)
{
    // Light, middling and heavy reduction: the scale's floor is labelled, holds the largest
    // reduction shown and is less than a step of 3 dB beyond it, so the largest reaches the
    // panels' lower half; each band's caption stands over the panels, Low to High.
    const struct
    {
        const char* what;
        const char* preset;
        Settings settings;
    } cases[] = {
        { "light", "Five-Band Master", {} },
        { "middling", "Drum Bus Punch", {} },
        { "heavy", "Drum Bus Punch", { { "ratio", 10.0f }, { "thr1", -50.0f }, { "thr2", -50.0f }, { "thr3", -50.0f }, { "thr4", -50.0f }, { "thr5", -50.0f } } },
    };
    for (const auto& c : cases)
    {
        EditorWindow w;
        applySettings (w.processor, c.preset, c.settings);
        playLoudAndQuiet (w.processor, w.bar, 7);
        const auto& history = w.bar.getHistory();
        const float largest = largestShown (history);
        ASSERT_GT (largest, 0.5f) << c.what;

        RecordingContext context;
        {
            juce::Graphics g (context);
            w.bar.paint (g);
        }
        // The captions share a line, so the recording holds them as one text.
        juce::StringArray captions;
        for (const auto* caption : kBandCaptions)
            captions.add (caption);
        float scale = 0.0f;
        bool captioned = false;
        for (const auto& op : context.texts())
        {
            if (op.text.endsWith (" dB"))
                scale = std::abs (op.text.getFloatValue());
            captioned = captioned || (op.text == captions.joinIntoString (" ") && op.bounds.getY() < (float) history.getY());
        }
        EXPECT_TRUE (captioned) << c.what;
        EXPECT_GE (scale, largest) << c.what;
        EXPECT_LT (scale, largest + 3.0f) << c.what;

        const auto image = w.bar.createComponentSnapshot (history.getBounds(), true, 1.0f);
        const auto lowerHalf = image.getBounds().withTrimmedTop (image.getHeight() / 2);
        EXPECT_TRUE (holdsColour (image, lowerHalf, qf::kPanel.overlaidWith (kReduction))) << c.what << ", " << largest << " dB";
    }
}

TEST (ListeningBar, TheHistoryPaintsWithoutAllocating)
{
    EditorWindow w;
    applySettings (w.processor, "Drum Bus Punch");
    playLoudAndQuiet (w.processor, w.bar, 2);
    auto& history = w.bar.getHistory();
    juce::Image image (juce::Image::ARGB, history.getWidth(), history.getHeight(), true);
    juce::Graphics g (image); // the context a paint is given is the host's
    history.paint (g);
    long allocations = 0;
    for (int i = 0; i < 3; ++i)
    {
        history.tick (false, nullptr); // new figures to draw (its repaint request is JUCE's to allocate)
        const AllocationCounter counter;
        history.paint (g);
        allocations += counter.count();
    }
    EXPECT_EQ (allocations, 0);
}
} // namespace listeningbartest
