#include "ViewsTestSupport.h"
#include "ScaledEditor.h"

#include <gtest/gtest.h>

namespace
{
// Paints the window the host gets, after a few seconds of music-like input, into
// snapshots/ in the build folder, for people to look at.
TEST (WindowSnapshot, PaintsTheWholeWindowAfterAudio)
{
    ScopedConfigHome home; // the real user's stored size would change the picture
    MultibandProcessor p { createPluginWindow };
    const struct { const char* id; float value; } settings[] = {
        { "thr1", -30 }, { "thr2", -28 }, { "thr3", -26 }, { "thr4", -30 }, { "thr5", -34 },
        { "lvl1", 2 }, { "lvl2", -3 }, { "lvl3", 0 }, { "lvl4", -6 }, { "lvl5", 4 }, { "byp4", 1 }, { "solo2", 0 },
    };
    for (const auto& s : settings)
    {
        auto* param = p.apvts.getParameter (s.id);
        param->setValueNotifyingHost (param->convertTo0to1 (s.value));
    }
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    playMusicLike (p, 200, [&] (int n) {
        if (n == 180)
            editor.reset (p.createEditor());
    });

    auto* scaled = dynamic_cast<qf::ScaledEditor*> (editor.get());
    ASSERT_NE (scaled, nullptr);
    const auto image = scaled->createComponentSnapshot (scaled->getLocalBounds(), true, 1.0f);
    auto dir = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("snapshots");
    dir.createDirectory();
    auto file = dir.getChildFile ("window.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
// Vertical runs of pixels that differ from the plot's background down one column of the
// band graph's plot, where only its 1 px dB grid lines are drawn in a fresh window.
std::vector<int> gridRuns (const juce::Image& image, int x, int top, int bottom)
{
    const auto background = image.getPixelAt (x, top);
    std::vector<int> runs;
    int run = 0;
    for (int y = top; y < bottom; ++y)
    {
        if (image.getPixelAt (x, y) != background)
            ++run;
        else if (run > 0)
        {
            runs.push_back (run);
            run = 0;
        }
    }
    return runs;
}

juce::Image paintWindowAt (MultibandProcessor& processor, int percent)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto& scaled = dynamic_cast<qf::ScaledEditor&> (*editor);
    scaled.chooseSize (percent);
    return scaled.createComponentSnapshot (scaled.getLocalBounds(), true, 1.0f);
}

TEST (WindowSnapshot, TwoHundredPercentIsDrawnAtThatSizeNotEnlarged)
{
    ScopedConfigHome home;
    MultibandProcessor p { createPluginWindow };
    const auto full = paintWindowAt (p, 100);
    const auto twice = paintWindowAt (p, 200);
    ASSERT_EQ (full.getWidth(), 946);
    ASSERT_EQ (full.getHeight(), 808);
    ASSERT_EQ (twice.getWidth(), 1892);
    ASSERT_EQ (twice.getHeight(), 1616);

    // The grid lines: one device pixel each at 100 %, two at 200 %, in the same colour
    // (a smoothed enlargement would blur them into three rows of lighter colour).
    const int x = 300, top = 26 + 220 + 70, bottom = 26 + 220 + 280; // inside the plot, in the window at 100 %
    const auto thin = gridRuns (full, x, top, bottom);
    const auto thick = gridRuns (twice, 2 * x, 52 + 2 * (top - 26), 52 + 2 * (bottom - 26));
    ASSERT_GE (thin.size(), 3u);
    EXPECT_EQ (thick.size(), thin.size());
    for (size_t i = 0; i < thin.size() && i < thick.size(); ++i)
    {
        EXPECT_EQ (thin[i], 1);
        EXPECT_EQ (thick[i], 2);
    }

    // Drawn afresh, not doubled: an enlarged picture is made of 2 x 2 blocks of one colour;
    // text and curves drawn at 200 % have their own edges inside many blocks.
    int mixedBlocks = 0;
    for (int y = 0; y + 1 < twice.getHeight(); y += 2)
        for (int bx = 0; bx + 1 < twice.getWidth(); bx += 2)
        {
            const auto c = twice.getPixelAt (bx, y);
            mixedBlocks += (twice.getPixelAt (bx + 1, y) != c || twice.getPixelAt (bx, y + 1) != c || twice.getPixelAt (bx + 1, y + 1) != c) ? 1 : 0;
        }
    EXPECT_GT (mixedBlocks, 5000);

    auto dir = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("snapshots");
    dir.createDirectory();
    for (const auto& [image, name] : { std::pair { full, "window-100.png" }, std::pair { twice, "window-200.png" } })
    {
        auto file = dir.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
}
} // namespace
