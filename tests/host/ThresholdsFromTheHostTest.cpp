// Thresholds as a host sets them, through the built plug-ins: each alone, whatever Link
// says, so the sound is the same however the host runs the plug-in and a restored state
// stays as it was saved.
#include "PluginBundles.h"
#include "WavFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

// A namespace of its own: the suite is compiled as one unit with its neighbours.
namespace hostthresholds
{
namespace
{
using bundles::Format;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 100;
constexpr int kSamples = kBlock * kBlocks;

const char* const kThresholds[] = { "thr1", "thr2", "thr3", "thr4", "thr5" };

// How each format names a parameter to its host.
juce::HostedAudioProcessorParameter* findParameter (juce::AudioPluginInstance& p, Format format, const juce::String& id)
{
    const auto vst3Id = juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);
    for (auto* param : p.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (param))
            if (format == Format::vst3 ? hosted->getParameterID() == vst3Id : hosted->getParameterID().endsWith (":" + id))
                return hosted;
    return nullptr;
}

// Every band compressing in place of the dry sound, each threshold elsewhere: a band that
// followed Mid's automation would be heard.
const std::pair<const char*, float> kSettings[] = {
    { "thr1", -30.0f }, { "thr2", -18.0f }, { "thr4", -24.0f }, { "thr5", -36.0f }, { "ratio", 6.0f },
    { "lvl1", 0.0f },   { "lvl2", 0.0f },   { "lvl3", 0.0f },   { "lvl4", 0.0f },   { "lvl5", 0.0f }, { "dry", -40.0f },
};

// Mid's threshold drawn by the host: a new value every fourth block, down to -48 dB and
// up again to 0 dB, where the others would have clamped had they followed.
std::map<int, float> midAutomation()
{
    std::map<int, float> atBlock;
    for (int step = 0; step * 4 < kBlocks; ++step)
        atBlock[step * 4] = -6.0f * (float) (step < 8 ? step : std::max (0, 16 - step));
    return atBlock;
}

juce::AudioBuffer<float> programme()
{
    juce::AudioBuffer<float> b (2, kSamples);
    juce::Random random (11);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kSamples; ++i)
        {
            const float burst = (i / 4800) % 2 == 0 ? 0.7f : 0.25f;
            b.setSample (c, i, burst * (0.4f * (float) std::sin (2 * M_PI * (80 + 20 * c) * i / kRate) + 0.5f * (random.nextFloat() - 0.5f)));
        }
    return b;
}

juce::AudioBuffer<float> throughRenderer (const juce::AudioBuffer<float>& input, const char* link,
                                         std::initializer_list<std::pair<const char*, float>> overrides = {})
{
    const auto dir = juce::File::createTempFile ("braidwell-host-thresholds");
    dir.createDirectory();
    const auto in = wavfiles::write (dir.getChildFile ("in.wav"), input, kRate);
    const auto out = dir.getChildFile ("out.wav");
    juce::String rows = "seconds,id,value\n";
    // A little after each block's first sample: the change lands at that block's start.
    for (const auto& [block, db] : midAutomation())
        rows << juce::String ((block * kBlock + 8) / kRate, 9) << ",thr3," << juce::String (db, 1) << "\n";
    const auto csv = dir.getChildFile ("mid.csv");
    csv.replaceWithText (rows);
    juce::StringArray args { BRAIDWELL_RENDERER, "render", in.getFullPathName(), out.getFullPathName(), "--block", juce::String (kBlock),
                             "--automate", csv.getFullPathName(), "--set", juce::String ("link=") + link };
    for (const auto& [id, value] : kSettings)
        args.addArray ({ "--set", juce::String (id) + "=" + juce::String (value) });
    for (const auto& [id, value] : overrides)
        args.addArray ({ "--set", juce::String (id) + "=" + juce::String (value) });
    auto result = wavfiles::render (args, out);
    dir.deleteRecursively();
    return result;
}

enum class Pace { offline, realTime };

struct Hosted
{
    juce::AudioBuffer<float> audio;
    std::map<juce::String, float> thresholdsAfter;
};

// Through the built VST3 with Link as it starts (on): offline as a bounce runs it, as fast
// as it goes; or in real time, paced like an audio device's callbacks while the plug-in's
// message thread runs beside it.
Hosted throughVst3 (Pace run, const juce::AudioBuffer<float>& input)
{
    Hosted result;
    auto p = bundles::load (Format::vst3, kRate, kBlock);
    if (p == nullptr)
        return result;
    p->setNonRealtime (run == Pace::offline);
    auto* link = findParameter (*p, Format::vst3, "link");
    auto* mid = findParameter (*p, Format::vst3, "thr3");
    if (link == nullptr || mid == nullptr)
        return result;
    EXPECT_EQ (link->getCurrentValueAsText(), "Linked");
    for (const auto& [id, value] : kSettings)
        if (auto* param = findParameter (*p, Format::vst3, id))
            param->setValueNotifyingHost (param->getValueForText (juce::String (value)));

    // The values reach the plug-in with its next block; preparing again then starts it
    // from them, as the renderer does.
    juce::AudioBuffer<float> scratch (2, kBlock);
    scratch.clear();
    juce::MidiBuffer midi;
    p->processBlock (scratch, midi);
    p->releaseResources();
    p->prepareToPlay (kRate, kBlock);

    const auto automation = midAutomation();
    result.audio = input;
    const auto started = std::chrono::steady_clock::now();
    for (int block = 0; block < kBlocks; ++block)
    {
        // A host's automation: the parameter's value, handed over with the next block.
        if (const auto change = automation.find (block); change != automation.end())
            mid->setValue (mid->getValueForText (juce::String (change->second)));
        juce::AudioBuffer<float> part (result.audio.getArrayOfWritePointers(), 2, block * kBlock, kBlock);
        p->processBlock (part, midi);
        if (run == Pace::realTime)
            std::this_thread::sleep_until (started + std::chrono::microseconds ((long long) ((block + 1) * kBlock * 1.0e6 / kRate)));
    }
    for (const auto* id : kThresholds)
        result.thresholdsAfter[id] = findParameter (*p, Format::vst3, id)->getCurrentValueAsText().getFloatValue();
    return result;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kSamples; ++i)
            worst = std::max (worst, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return worst;
}

// The same automation of one threshold, rendered offline and in real time through the
// VST3, sounds as the renderer plays it with the thresholds free: no other band follows.
TEST (ThresholdsFromTheHost, Vst3AutomationSoundsTheSameOfflineInRealTimeAndInTheRenderer)
{
    const auto input = programme();
    const auto free = throughRenderer (input, "Free");
    const auto linked = throughRenderer (input, "Linked");
    ASSERT_EQ (free.getNumSamples(), kSamples);
    ASSERT_EQ (linked.getNumSamples(), kSamples);
    EXPECT_EQ (largestDifference (linked, free), 0.0f) << "the renderer's automation moves one band, whatever Link says";

    float level = 0.0f;
    for (int c = 0; c < 2; ++c)
        level = std::max (level, free.getMagnitude (c, 0, kSamples));
    ASSERT_GT (level, 0.1f);

    std::map<Pace, juce::AudioBuffer<float>> rendered;
    for (const auto run : { Pace::offline, Pace::realTime })
    {
        const char* what = run == Pace::offline ? "offline" : "in real time";
        const auto hosted = throughVst3 (run, input);
        rendered[run] = hosted.audio;
        ASSERT_EQ (hosted.audio.getNumSamples(), kSamples) << what;
        EXPECT_LT (largestDifference (hosted.audio, free), 1e-6f * level) << what;
        for (const auto& [id, value] : kSettings)
        {
            if (hosted.thresholdsAfter.count (id) > 0)
            {
                EXPECT_FLOAT_EQ (hosted.thresholdsAfter.at (id), value) << what << ": " << id << " followed the automation";
            }
        }
        EXPECT_FLOAT_EQ (hosted.thresholdsAfter.at ("thr3"), midAutomation().rbegin()->second) << what;
    }
    EXPECT_EQ (largestDifference (rendered[Pace::offline], rendered[Pace::realTime]), 0.0f) << "the same samples offline and in real time";

    // A band's threshold where following Mid would have taken it sounds otherwise: the
    // comparison can tell.
    const auto lowFollowed = throughRenderer (input, "Free", { { "thr1", -45.0f } });
    EXPECT_GT (largestDifference (lowFollowed, free), 0.01f * level);
}

class RestoredState : public ::testing::TestWithParam<Format> {};

// What a validator does: random settings one at a time with Link on, each handed over
// with a block while the plug-in's message thread runs; the state saved and restored in
// another instance; then the message thread runs on. Every value is the one set.
TEST_P (RestoredState, GivesBackEveryRandomValueWithLinkOn)
{
    const auto format = GetParam();
    auto a = bundles::load (format);
    auto b = bundles::load (format);
    ASSERT_TRUE (a != nullptr && b != nullptr);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    const auto letTheMessageThreadRun = [] { std::this_thread::sleep_for (std::chrono::milliseconds (50)); };

    // Each value as its text, the plug-in's own steps: what a restored state must show.
    juce::Random random (20240611);
    std::map<juce::String, juce::String> setTo;
    auto* link = findParameter (*a, format, "link");
    for (auto* param : a->getParameters())
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (param);
        if (hosted == nullptr || param == a->getBypassParameter() || hosted->getName (64) == "Program")
            continue;
        const float value = hosted == link ? 1.0f : hosted->getValueForText (hosted->getText (random.nextFloat(), 64));
        hosted->setValueNotifyingHost (value);
        buffer.clear();
        a->processBlock (buffer, midi);
        if (hosted->getName (64).endsWith ("Thr"))
            letTheMessageThreadRun();
        setTo[hosted->getParameterID()] = hosted->getText (value, 64);
    }
    ASSERT_EQ (link->getValue(), 1.0f);

    juce::MemoryBlock state;
    a->getStateInformation (state);
    b->setStateInformation (state.getData(), (int) state.getSize());
    for (int round = 0; round < 4; ++round)
    {
        b->processBlock (buffer, midi);
        letTheMessageThreadRun();
    }

    for (auto* instance : { a.get(), b.get() })
        for (auto* param : instance->getParameters())
        {
            auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (param);
            if (hosted != nullptr && setTo.count (hosted->getParameterID()) > 0)
            {
                EXPECT_EQ (hosted->getCurrentValueAsText(), setTo[hosted->getParameterID()])
                    << (instance == a.get() ? "as set: " : "restored: ") << hosted->getName (64);
            }
        }
}

INSTANTIATE_TEST_SUITE_P (Formats, RestoredState, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& paramInfo) { return std::string (bundles::name (paramInfo.param)); });
} // namespace
} // namespace hostthresholds
