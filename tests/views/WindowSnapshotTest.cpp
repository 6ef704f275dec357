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
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (3);
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    for (int n = 0; n < 200; ++n)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
            {
                const double t = (n * 512 + i) / 48000.0;
                block.setSample (c, i, 0.5f * (float) std::sin (2 * M_PI * 70 * t) + 0.2f * (float) std::sin (2 * M_PI * 1500 * t)
                                           + 0.1f * (random.nextFloat() - 0.5f));
            }
        p.processBlock (block, midi);
        if (n == 180)
            editor.reset (p.createEditor());
    }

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
} // namespace
