#include "BinaryData.h"
#include "FixtureProcessor.h"
#include "Palette.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Paints whole editors, children and all, into images, writes them as PNGs under
// "snapshots" beside the test executable for a person to look at, and checks pixels whose
// colour is fixed.
namespace
{
juce::Image logo()
{
    return juce::ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize);
}

juce::Image snapshot (qf::Editor& editor, const juce::String& name)
{
    editor.setVisible (true);
    auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("snapshots").getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
    return image;
}

void expectPixel (const juce::Image& image, int x, int y, juce::Colour expected)
{
    const auto actual = image.getPixelAt (x, y);
    EXPECT_NEAR (actual.getRed(), expected.getRed(), 2) << x << "," << y << " " << actual.toString();
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 2) << x << "," << y << " " << actual.toString();
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 2) << x << "," << y << " " << actual.toString();
}
} // namespace

TEST (Snapshot, PlainEditor)
{
    ::unsetenv ("QF_NEON");
    FixtureProcessor processor;
    EditorOptions options;
    options.logo = logo();
    options.feed = [] { return 12.0f; };
    const auto editor = makeEditor (processor, { "!power", "gain", "~link", "auto", "mix", "thr1" }, options);
    editor->advanceRefresh();
    const auto image = snapshot (*editor, "plain");

    ASSERT_TRUE (options.logo.isValid());
    expectPixel (image, 400, 214, qf::kBg);       // background below the grid
    expectPixel (image, 745, 150, qf::kPanel);    // empty part of the feed meter
    expectPixel (image, 745, 100, qf::kCyan);     // bar: 12 of 24 dB hangs to y = 130
}

TEST (Snapshot, SectionsGroupsAndFaders)
{
    ::unsetenv ("QF_NEON");
    FixtureProcessor processor;
    processor.set ("mode", 2.0f);
    processor.set ("byp", 1.0f);
    EditorOptions options;
    options.logo = logo();
    const auto editor = makeEditor (processor,
                                    { "!power", "#Dynamics", "[gain", "~link", "~mode]", "?mix", "#Output", "[thr1>byp",
                                      "thr2]", "|gain", "quad", "*Reset:thr1,thr2" },
                                    options);
    const auto image = snapshot (*editor, "sections-groups");

    // The rule under the first header, 1 px of cyan at 0x59 over the background.
    expectPixel (image, 300, 71, qf::kBg.overlaidWith (qf::kCyan.withAlpha ((juce::uint8) 0x59)));
    expectPixel (image, 300, 65, qf::kBg);
}

TEST (Snapshot, NeonBackdrop)
{
    ::setenv ("QF_NEON", "", 1);
    FixtureProcessor processor;
    EditorOptions options;
    options.logo = logo();
    const auto editor = makeEditor (processor, { "!power", "gain", "~link", "auto", "mix", "thr1" }, options);
    ::unsetenv ("QF_NEON");
    const auto image = snapshot (*editor, "neon");

    // The bottom edge fades back into the plain background...
    expectPixel (image, 400, editor->getHeight() - 1, qf::kBg);

    // ... and the glows and ribbons light the rest.
    int lit = 0;
    for (int y = 0; y < editor->getHeight(); y += 4)
        for (int x = 190; x < editor->getWidth(); x += 4)
            if (image.getPixelAt (x, y) != qf::kBg)
                ++lit;
    EXPECT_GT (lit, 1000);
}
