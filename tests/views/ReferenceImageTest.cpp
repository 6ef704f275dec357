#include "ViewsTestSupport.h"
#include "FactoryPresets.h"
#include "ScaledEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Reference images: a few whole windows, painted after the same audio, compared pixel by
// pixel with the pictures in tests/views/fixtures, so a change that moves pixels is seen.
// After a change meant to move them, BRAIDWELL_UPDATE_REFERENCE_IMAGES=1 rewrites the
// pictures of the JUCE the build uses; look at them before committing, and rewrite the
// other version's on a system that has it (Debian 12 has JUCE 7, Debian 13 JUCE 8).
//
// Each major version of JUCE has its own pictures (fixtures/juce7, fixtures/juce8): JUCE 8
// lays text out with a shaper of its own, which puts glyph edges a pixel apart from JUCE
// 7's; nothing else differs, and ReferenceImages.VersionsDifferInTextOnly holds them to that.
namespace
{
const juce::File references (BRAIDWELL_REFERENCE_DIR);

juce::File referencesFor (int juceMajorVersion)
{
    return references.getChildFile ("juce" + juce::String (juceMajorVersion));
}

struct ReferenceWindow
{
    const char* name;
    int percent;
    const char* preset; // nullptr: the defaults
    Settings settings;
    float rightGain = 1.0f; // of the music's right channel to its left
};

juce::Image paintAfterAudio (const ReferenceWindow& window)
{
    ScopedConfigHome home;
    MultibandProcessor p { createPluginWindow };
    applySettings (p, window.preset != nullptr ? juce::String (window.preset) : juce::String(), window.settings);

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    playMusicLike (
        p, 120,
        [&] (int n) {
            if (n == 100)
                editor.reset (p.createEditor());
        },
        window.rightGain);
    auto& scaled = dynamic_cast<qf::ScaledEditor&> (*editor);
    scaled.setScale ((float) window.percent / 100.0f);
    return scaled.createComponentSnapshot (scaled.getLocalBounds(), true, 1.0f);
}

// Pixels whose colour differs by more than a rounding's worth in any channel.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = a.getPixelAt (x, y), pb = b.getPixelAt (x, y);
            const int most = std::max ({ std::abs (pa.getRed() - pb.getRed()), std::abs (pa.getGreen() - pb.getGreen()),
                                         std::abs (pa.getBlue() - pb.getBlue()) });
            differing += most > 3 ? 1 : 0;
        }
    return differing;
}

// Every band over its threshold, Unlinked.
const Settings kCompressedUnevenly { { "stereo", 1.0f }, { "link", 0.0f }, { "thr1", -30.0f }, { "thr2", -24.0f }, { "thr3", -30.0f },
                                  { "thr4", -36.0f }, { "thr5", -42.0f }, { "ratio", 8.0f } };

Settings withStereo (Settings settings, float mode)
{
    settings.front().second = mode;
    return settings;
}

TEST (ReferenceImages, WindowsLookAsTheyDid)
{
    const ReferenceWindow windows[] = {
        { "window-default-100", 100, nullptr, {} },
        { "window-mix-bus-glue-85", 85, "Mix Bus Glue", {} },
        { "window-crowded-75", 75, nullptr, { { "link", 0.0f }, { "thr3", -60.0f }, { "thr2", -6.0f }, { "lvl1", 8.0f },
                                               { "xo2", 1400.0f }, { "xo3", 1600.0f }, { "out", 6.0f } } },
        // The modes the default leaves dimmed: each band's focus and its own ratio in play,
        // the header's Ratio dimmed instead.
        { "window-mid-side-per-band-100", 100, nullptr, { { "stereo", 2.0f }, { "ratiolink", 1.0f }, { "focus2", 2.0f }, { "focus4", 1.0f },
                                                          { "ratio1", 2.0f }, { "ratio3", 6.5f }, { "ratio5", 10.0f } } },
        // Music louder on the left, compressed: each band's two reductions drawn apart,
        // left and right Unlinked, mid and side in Mid/Side (at the smallest size).
        { "window-unlinked-100", 100, nullptr, kCompressedUnevenly, 0.2f },
        { "window-mid-side-differing-75", 75, nullptr, withStereo (kCompressedUnevenly, 2.0f), 0.2f },
    };
    const auto ours = referencesFor (JUCE_MAJOR_VERSION);
    const auto actualDir = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("snapshots");
    actualDir.createDirectory();
    const bool update = juce::SystemStats::getEnvironmentVariable ("BRAIDWELL_UPDATE_REFERENCE_IMAGES", {}) == "1";

    for (const auto& window : windows)
    {
        const auto image = paintAfterAudio (window);
        const auto file = ours.getChildFile (juce::String (window.name) + ".png");
        const auto actual = actualDir.getChildFile (file.getFileName());
        actual.deleteFile();
        {
            juce::FileOutputStream out (actual);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        }
        if (update)
        {
            ASSERT_TRUE (ours.createDirectory());
            ASSERT_TRUE (actual.copyFileTo (file));
            continue;
        }
        const auto reference = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (reference.isValid()) << file.getFullPathName() << " is missing: BRAIDWELL_UPDATE_REFERENCE_IMAGES=1 writes it";
        ASSERT_EQ (reference.getBounds(), image.getBounds()) << window.name;
        // Text edges may round a level differently; anything more is a change.
        const int differing = differingPixels (reference, image);
        EXPECT_LE (differing, image.getWidth() * image.getHeight() / 1000)
            << window.name << ": " << differing << " pixels differ; this run's picture is " << actual.getFullPathName();
    }
}

// JUCE 7's and JUCE 8's pictures of each window differ by their text only: in at most
// 3 % of the pixels (text moves up to 2.5 % of them, with the listening row's figures; a
// colour of the palette or a panel out of place moves far more), so a set rewritten on one
// system cannot drift unseen.
TEST (ReferenceImages, VersionsDifferInTextOnly)
{
    for (const auto* name : { "window-default-100", "window-mix-bus-glue-85", "window-crowded-75", "window-mid-side-per-band-100",
                              "window-unlinked-100", "window-mid-side-differing-75" })
    {
        const auto file = juce::String (name) + ".png";
        const auto seven = juce::ImageFileFormat::loadFrom (referencesFor (7).getChildFile (file));
        const auto eight = juce::ImageFileFormat::loadFrom (referencesFor (8).getChildFile (file));
        ASSERT_TRUE (seven.isValid() && eight.isValid()) << name;
        ASSERT_EQ (seven.getBounds(), eight.getBounds()) << name;
        const int differing = differingPixels (seven, eight);
        EXPECT_GT (differing, 0) << name << ": the same picture twice is no second version";
        EXPECT_LE (differing, seven.getWidth() * seven.getHeight() * 30 / 1000) << name << ": " << differing << " pixels differ";
    }
}
} // namespace
