// The built VST3 in our own VST3 host, on the SDK's interfaces: its audio thread in every
// situation a host puts it in, with buffers shared between ports and blocks longer than
// set up; the later settings through its parameters and its saved state.
#include "AudioThreadSituations.h"
#include "BufferWiring.h"
#include "LaterSettings.h"
#include "StereoAudio.h"
#include "Vst3Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
constexpr double kRate = 48000.0;

Vst3Host& builtPlugin()
{
    static auto* loaded = new Vst3Host (BRAIDWELL_VST3_BUNDLE);
    return *loaded;
}

// process() allocates and frees nothing: from the first block after the host starts the
// plug-in, after a transport stop, at a new sample rate, with automation at any sample,
// with the host's own bypass and with blocks shorter than set up. Each situation is set
// up, then its first blocks are counted.
TEST (Vst3Host, ProcessNeverAllocatesOrFrees)
{
    ASSERT_TRUE (builtPlugin().error().empty()) << builtPlugin().error();
    Vst3Host::Instance instance (builtPlugin());
    ASSERT_TRUE (instance.created());
    AudioThread audio;
    const auto firstHostChange = [&] {
        std::vector<float> silence (64);
        instance.set ("lvl1", 0.5);
        audio.run ([&] { instance.process (silence.data(), silence.data() + 32, 32); });
        return true;
    };
    const auto every = [] (int n) { return [n] (int) { return n; }; };
    expectNoAllocations (
        audio,
        {
            { "the first blocks after the host starts it", [&] { return instance.start (kRate, 512); }, {}, every (512) },
            { "after a transport stop", [&] { return audio.run ([&] { instance.pause(); }), true; }, {}, every (512) },
            { "at a new sample rate", [&] { return instance.start (96000.0, 256); }, {}, every (256) },
            { "started again at the same rate", [&] { return instance.start (96000.0, 256); }, {}, every (256) },
            // JUCE's wrapper marks a host's change in a thread-local of its own, whose storage
            // glibc allocates on the first one on each thread: once, before these are counted.
            { "with automation inside each block", [&] { return firstHostChange(); }, [&] (int b) {
                 instance.set ("thr3", (b % 10) / 10.0, 17);
                 instance.set ("xo2", (b % 7) / 7.0, 101);
                 instance.set ("out", (b % 5) / 5.0, 255);
                 instance.set ("link", b % 2);
             }, every (256) },
            { "with the host's bypass", {}, [&] (int b) { instance.set ("bypass", b % 2); }, every (256) },
            { "with blocks shorter than set up", {}, [&] (int b) { instance.set ("lvl1", 0.3, b); }, [] (int b) { return 1 + 31 * b; } },
        },
        kRate, 512, [&] (float* left, float* right, int n) { EXPECT_EQ (instance.process (left, right, n), Steinberg::kResultOk); });
}

// However the host shares its buffers between the ports, each output is what a buffer of
// its own would have held.
TEST (Vst3Host, SharedBuffersSoundAsSeparateOnes)
{
    const auto signal = stereo::testSignal (0.25, kRate);
    for (const auto& w : wiring::kWirings)
    {
        Vst3Host::Instance wired (builtPlugin()), separate (builtPlugin());
        for (auto* i : { &wired, &separate })
        {
            ASSERT_TRUE (i->start (kRate, 256));
            i->set ("thr1", 0.5);
        }
        const auto difference = wiring::largestDifference (
            w, [&] (const float* const* in, float* const* out, int n) { wired.process (in, out, n); },
            [&] (const float* const* in, float* const* out, int n) { separate.process (in, out, n); }, signal, 256);
        EXPECT_EQ (difference, 0.0f) << w.name;
    }
}

// The largest difference between the test signal through `longer` in blocks of `block`
// samples and through `pieces` in blocks of `piece`, the ports on the buffers `w` names.
float differenceFromPieces (const wiring::Wiring& w, Vst3Host::Instance& longer, Vst3Host::Instance& pieces,
                            std::int32_t piece, std::int32_t block)
{
    const auto signal = stereo::testSignal (0.25, kRate);
    return wiring::largestDifference (
        w, [&] (const float* const* in, float* const* out, int n) { longer.process (in, out, n); },
        [&] (const float* const* in, float* const* out, int n) {
            for (std::int32_t start = 0; start < n; start += piece)
            {
                const float* inPiece[] = { in[0] + start, in[1] + start };
                float* outPiece[] = { out[0] + start, out[1] + start };
                pieces.process (inPiece, outPiece, std::min (piece, n - start));
            }
        },
        signal, block);
}

// A host that sends longer blocks than the largest it set up: each sounds as the blocks
// set up would, however its buffers are shared.
TEST (Vst3Host, BlocksLongerThanSetUpSoundAsSetUpOnes)
{
    constexpr std::int32_t kSetUp = 256;
    for (const auto& w : { wiring::kWirings[1], wiring::kWirings[2] })
    {
        Vst3Host::Instance longer (builtPlugin()), setUpBlocks (builtPlugin());
        for (auto* i : { &longer, &setUpBlocks })
        {
            ASSERT_TRUE (i->start (kRate, kSetUp));
            i->set ("thr1", 0.5);
        }
        EXPECT_EQ (differenceFromPieces (w, longer, setUpBlocks, kSetUp, 4 * kSetUp), 0.0f) << w.name;
    }
}

// A host that processes without setting processing up first, against VST3's order: JUCE's
// wrapper has prepared for its default block then, and a longer one sounds as blocks of
// that length would.
TEST (Vst3Host, BlocksBeforeSetUpSoundAsTheWrappersDefaultOnes)
{
    constexpr std::int32_t kWrapperDefault = 1024; // JUCE's, until a host sets up
    for (const auto& w : { wiring::kWirings[0], wiring::kWirings[1], wiring::kWirings[2] })
    {
        Vst3Host::Instance longer (builtPlugin()), defaultBlocks (builtPlugin());
        for (auto* i : { &longer, &defaultBlocks })
            i->set ("thr1", 0.5);
        EXPECT_EQ (differenceFromPieces (w, longer, defaultBlocks, kWrapperDefault, 4 * kWrapperDefault), 0.0f) << w.name;
    }
}

// The value a text the controller shows stands for: a choice's index, or the number.
double shownAs (const LaterSetting& s, const std::string& text)
{
    if (s.choices.empty())
        return std::strtod (text.c_str(), nullptr);
    const auto found = std::find (s.choices.begin(), s.choices.end(), text);
    return found == s.choices.end() ? -1.0 : (double) (found - s.choices.begin());
}

// The later settings through the VST3's own interfaces: the controller gives their names,
// steps, ranges, defaults and choices as the table has them; a normalised value a host
// sends in process() reaches the processor (its saved state holds the plain value), and a
// fresh instance given that state shows it again in its controller and in its own state.
TEST (Vst3Host, LaterSettingsThroughTheParametersAndTheSavedState)
{
    Vst3Host::Instance instance (builtPlugin());
    ASSERT_TRUE (instance.created());
    ASSERT_TRUE (instance.start (kRate, 256));
    const auto fresh = instance.save();
    {
        Vst3Host::Controller controller (instance);
        ASSERT_TRUE (controller.created());
        for (const auto& s : kLaterSettings)
        {
            SCOPED_TRACE (s.id);
            const auto p = controller.parameter (s.id);
            ASSERT_TRUE (p.has_value());
            EXPECT_EQ (p->title, s.name);
            EXPECT_EQ (p->stepCount, s.choices.empty() ? 0 : (std::int32_t) s.choices.size() - 1);
            EXPECT_TRUE (p->flags & Steinberg::Vst::ParameterInfo::kCanAutomate);
            EXPECT_EQ (shownAs (s, controller.text (s.id, 0.0)), s.minimum);
            EXPECT_EQ (shownAs (s, controller.text (s.id, 1.0)), s.maximum);
            EXPECT_EQ (shownAs (s, controller.text (s.id, p->defaultNormalised)), s.defaultValue);
            EXPECT_EQ (controller.get (s.id), p->defaultNormalised) << "a new instance holds the default";
            EXPECT_EQ (stateValue ({ fresh.begin(), fresh.end() }, s.id), s.defaultValue);
            for (size_t i = 0; i < s.choices.size(); ++i)
            {
                const double normalised = (double) i / (double) (s.choices.size() - 1);
                EXPECT_EQ (controller.text (s.id, normalised), s.choices[i]);
                EXPECT_EQ (controller.normalised (s.id, s.choices[i]), normalised) << s.choices[i];
            }
            EXPECT_EQ (controller.text (s.id, s.movedNormalised), s.movedText);
        }
    }

    std::vector<float> silence (512);
    for (const auto& s : kLaterSettings)
        instance.set (s.id, s.movedNormalised);
    instance.process (silence.data(), silence.data() + 256, 256);
    const auto saved = instance.save();
    for (const auto& s : kLaterSettings)
        EXPECT_NEAR (stateValue ({ saved.begin(), saved.end() }, s.id), s.moved, 1e-6) << s.id << " as the processor holds it";

    Vst3Host::Instance reopened (builtPlugin());
    ASSERT_TRUE (reopened.load (saved));
    Vst3Host::Controller controller (reopened);
    const auto again = reopened.save();
    for (const auto& s : kLaterSettings)
    {
        EXPECT_NEAR (controller.get (s.id), s.movedNormalised, 1e-6) << s.id << " in the reopened controller";
        EXPECT_NEAR (stateValue ({ again.begin(), again.end() }, s.id), s.moved, 1e-6) << s.id << " in the reopened state";
    }
}
} // namespace
