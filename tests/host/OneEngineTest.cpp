#include "PluginBundles.h"
#include "WavFiles.h"

#include <gtest/gtest.h>

namespace
{
using bundles::Format;

constexpr double kRate = 44100.0;
constexpr int kBlock = 512;
constexpr int kSamples = 44100;

// Settings that make every part of the engine audible, as the renderer takes them and
// as the host's normalised values.
const struct { const char* id; const char* hostName; float value; } kSettings[] = {
    { "thr1", "Low Thr", -30.0f }, { "thr3", "Mid Thr", -24.0f }, { "thr5", "High Thr", -36.0f },
    { "lvl1", "Low Level", 3.0f }, { "lvl2", "LoMid Level", -2.0f }, { "lvl3", "Mid Level", 0.0f },
    { "lvl4", "HiMid Level", -6.0f }, { "lvl5", "High Level", 6.0f }, { "xo2", "Xover 2", 650.0f },
    { "ratio", "Ratio", 6.0f }, { "dry", "Dry", -6.0f }, { "out", "Output", -3.0f },
};

juce::AudioBuffer<float> programme()
{
    juce::AudioBuffer<float> b (2, kSamples);
    juce::Random random (5);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kSamples; ++i)
        {
            const double t = i / kRate;
            const float burst = (i / 4410) % 2 == 0 ? 0.8f : 0.2f;
            b.setSample (c, i, burst * (0.5f * (float) std::sin (2 * M_PI * (60 + 30 * c) * t) + 0.3f * (random.nextFloat() - 0.5f)));
        }
    return b;
}

juce::AudioBuffer<float> throughRenderer (const juce::AudioBuffer<float>& input)
{
    const auto dir = juce::File::createTempFile ("braidwell-one-engine");
    dir.createDirectory();
    const auto in = wavfiles::write (dir.getChildFile ("in.wav"), input, kRate);
    const auto out = dir.getChildFile ("out.wav");
    juce::StringArray args { BRAIDWELL_RENDERER, "render", in.getFullPathName(), out.getFullPathName(), "--block", juce::String (kBlock) };
    for (const auto& s : kSettings)
        args.addArray ({ "--set", juce::String (s.id) + "=" + juce::String (s.value) });
    auto result = wavfiles::render (args, out);
    dir.deleteRecursively();
    return result;
}

juce::AudioBuffer<float> throughHost (Format format, const juce::AudioBuffer<float>& input)
{
    auto p = bundles::load (format, kRate, kBlock);
    if (p == nullptr)
        return {};
    for (const auto& s : kSettings)
        for (auto* param : p->getParameters())
            if (param->getName (64) == s.hostName)
            {
                // Through the plug-in's own text conversion, as a host's text entry would.
                param->setValueNotifyingHost (param->getValueForText (juce::String (s.value)));
            }

    // The values reach the plug-in with its next block; preparing again then starts it
    // from them, as the renderer does.
    juce::AudioBuffer<float> scratch (2, kBlock);
    scratch.clear();
    juce::MidiBuffer midi;
    p->processBlock (scratch, midi);
    p->releaseResources();
    p->prepareToPlay (kRate, kBlock);

    auto output = input;
    for (int start = 0; start < kSamples; start += kBlock)
    {
        const int n = std::min (kBlock, kSamples - start);
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, n);
        p->processBlock (block, midi);
    }
    return output;
}

class OneEngine : public ::testing::TestWithParam<Format> {};

TEST_P (OneEngine, RendererAndHostedPluginGiveTheSameSamples)
{
    const auto input = programme();
    const auto rendered = throughRenderer (input);
    const auto hosted = throughHost (GetParam(), input);
    ASSERT_EQ (rendered.getNumChannels(), 2);
    ASSERT_EQ (hosted.getNumSamples(), kSamples);
    ASSERT_EQ (rendered.getNumSamples(), kSamples);

    // JUCE's VST3 wrapper prepares the plug-in again with the settings in place, exactly
    // as the renderer does. Its LV2 wrapper prepares only when the instance is made and
    // restores the settings after, so the level glides start elsewhere: compare once they
    // have settled, allowing for where a float one-pole glide comes to rest (~1e-4).
    const int from = GetParam() == Format::vst3 ? 0 : kSamples / 4;
    const float tolerance = GetParam() == Format::vst3 ? 1e-6f : 1e-4f;

    float worst = 0.0f, level = 0.0f, change = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = from; i < kSamples; ++i)
        {
            worst = std::max (worst, std::abs (rendered.getSample (c, i) - hosted.getSample (c, i)));
            level = std::max (level, std::abs (hosted.getSample (c, i)));
            change = std::max (change, std::abs (hosted.getSample (c, i) - input.getSample (c, i)));
        }
    EXPECT_LT (worst, tolerance * level);
    EXPECT_GT (level, 0.1f);
    EXPECT_GT (change, 0.05f) << "the settings must change the sound, or the comparison proves nothing";
}

INSTANTIATE_TEST_SUITE_P (Formats, OneEngine, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& paramInfo) { return std::string (bundles::name (paramInfo.param)); });
} // namespace
