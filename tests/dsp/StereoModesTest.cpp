#include "EngineRender.h"
#include "MultibandEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kSamples = 24000;
using Channels = std::vector<std::vector<float>>;

// Channels through an engine in 256-sample blocks.
Channels render (Channels x, const EngineParameters& p)
{
    MultibandEngine engine;
    engine.prepare (kRate, p);
    for (int start = 0; start < kSamples; start += 256)
    {
        std::vector<float*> pointers;
        for (auto& c : x)
            pointers.push_back (c.data() + start);
        engine.process (pointers.data(), (int) x.size(), std::min (256, kSamples - start), p);
    }
    return x;
}

EngineParameters inMode (StereoMode mode, EngineParameters p = enginerender::compressing (true))
{
    p.stereo = mode;
    return p;
}

bool sameBits (const Channels& a, const Channels& b)
{
    for (size_t c = 0; c < a.size(); ++c)
        if (std::memcmp (a[c].data(), b[c].data(), a[c].size() * sizeof (float)) != 0)
            return false;
    return true;
}

float largestDifference (const Channels& a, const Channels& b)
{
    float d = 0.0f;
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t i = 0; i < a[c].size(); ++i)
            d = std::max (d, std::abs (a[c][i] - b[c][i]));
    return d;
}

// Two different channels, loud enough to compress.
Channels stereo() { return enginerender::signal (2, kSamples); }

Channels withRightAsLeft (Channels x)
{
    x[1] = x[0];
    return x;
}

const StereoMode kModes[] = { StereoMode::unlinked, StereoMode::midSide };

// One channel is heard linked in every mode, to the bit: it has no other channel to
// unlink from and no side. Two equal channels too: the linked detector reads either;
// their side is exactly 0, their mid exactly either channel.
TEST (StereoModes, OneChannelOrTwoEqualOnesSoundAsLinkedToTheBit)
{
    const auto linkedMono = render (enginerender::signal (1, kSamples), inMode (StereoMode::linked));
    const auto linkedEqual = render (withRightAsLeft (stereo()), inMode (StereoMode::linked));
    const auto linkedStereo = render (stereo(), inMode (StereoMode::linked));
    for (const auto mode : kModes)
    {
        // A focus on side leaves mid uncompressed, which equal channels then hear.
        auto focused = inMode (mode);
        focused.focus[1] = Focus::side;
        for (const auto& p : { inMode (mode), focused })
            EXPECT_TRUE (sameBits (render (enginerender::signal (1, kSamples), p), linkedMono)) << (int) mode;
        EXPECT_TRUE (sameBits (render (withRightAsLeft (stereo()), inMode (mode)), linkedEqual)) << (int) mode;
        EXPECT_GT (largestDifference (render (stereo(), inMode (mode)), linkedStereo), 0.01f) << (int) mode << ": the mode must matter";
    }
}

// Mid/Side as it is defined: the unlinked engine's output of mid and side decoded after
// it, L = M + S and R = M - S. The engine splits left and right and takes mid and side of
// the bands, which differs by the crossovers' rounding alone.
TEST (StereoModes, MidSideIsUnlinkedBetweenAnEncodeAndADecode)
{
    auto p = inMode (StereoMode::midSide);
    p.focus[2] = Focus::mid;
    p.focus[4] = Focus::side;
    auto bypassed = p;
    bypassed.bypass = true;
    bypassed.bypassGainDb = -2.0f;
    for (const auto& settings : { p, bypassed })
    {
        const auto x = stereo();
        Channels encoded = x;
        for (int i = 0; i < kSamples; ++i)
        {
            encoded[0][(size_t) i] = (x[0][(size_t) i] + x[1][(size_t) i]) / 2.0f;
            encoded[1][(size_t) i] = (x[0][(size_t) i] - x[1][(size_t) i]) / 2.0f;
        }
        auto unlinked = settings;
        unlinked.stereo = StereoMode::unlinked;
        // Unlinked has no focus: the focused bands' other channel, uncompressed, is the
        // band at its level, as with a ratio of 1.
        auto midAlone = unlinked, sideAlone = unlinked;
        midAlone.ratioPerBand = sideAlone.ratioPerBand = true;
        std::fill (std::begin (midAlone.bandRatio), std::end (midAlone.bandRatio), settings.ratio);
        std::fill (std::begin (sideAlone.bandRatio), std::end (sideAlone.bandRatio), settings.ratio);
        midAlone.bandRatio[4] = 1.0f;  // band 5 compresses the side alone: its mid is not
        sideAlone.bandRatio[2] = 1.0f; // band 3 compresses the mid alone: its side is not
        const auto mid = render ({ encoded[0], encoded[1] }, midAlone);
        const auto side = render ({ encoded[0], encoded[1] }, sideAlone);

        const auto heard = render (x, settings);
        float worst = 0.0f;
        for (int i = 0; i < kSamples; ++i)
        {
            const float m = mid[0][(size_t) i], s = side[1][(size_t) i];
            worst = std::max ({ worst, std::abs (heard[0][(size_t) i] - (m + s)), std::abs (heard[1][(size_t) i] - (m - s)) });
        }
        EXPECT_LT (worst, 2e-4f) << (settings.bypass ? "bypassed" : "playing");
    }
}

// With every band's level off and Dry at 0 dB, only the dry parts play: the crossovers'
// all-pass of the input, as linked.
TEST (StereoModes, MidSideWithTheBandsOffIsTheLinkedAllPass)
{
    auto off = enginerender::compressing (false);
    std::fill (std::begin (off.lvl), std::end (off.lvl), params::kLevel.offAtOrBelow);
    off.dry = 0.0f;
    const auto linked = render (stereo(), inMode (StereoMode::linked, off));
    EXPECT_LT (largestDifference (render (stereo(), inMode (StereoMode::midSide, off)), linked), 2e-6f);
}

// Focus: the band compresses mid or side alone, and its other channel is the band at its
// level, uncompressed: as with a ratio of 1 there.
TEST (StereoModes, FocusLeavesTheOtherChannelUncompressed)
{
    struct Case
    {
        Focus focus;
        bool pureSide; // the input: left = -right (side alone), or left = right (mid alone)
        bool compressed;
    };
    const Case cases[] = { { Focus::mid, true, false }, { Focus::side, false, false }, { Focus::side, true, true }, { Focus::mid, false, true } };
    for (const auto& c : cases)
    {
        auto x = stereo();
        for (int i = 0; i < kSamples; ++i)
            x[1][(size_t) i] = c.pureSide ? -x[0][(size_t) i] : x[0][(size_t) i];
        auto p = inMode (StereoMode::midSide);
        std::fill (std::begin (p.focus), std::end (p.focus), c.focus);
        auto uncompressed = p;
        uncompressed.ratio = 1.0f;
        const float d = largestDifference (render (x, p), render (x, uncompressed));
        if (c.compressed)
            EXPECT_GT (d, 0.01f) << (int) c.focus << ", " << c.pureSide;
        else
            EXPECT_EQ (d, 0.0f) << (int) c.focus << ", " << c.pureSide;
    }
}

// Each band's reduction per detector channel: left and right unlinked, mid and side in
// Mid/Side, the same twice linked; hosts get the larger.
TEST (StereoModes, ReadingsGiveEachChannelsReductionAndHostsTheLarger)
{
    struct Case
    {
        StereoMode mode;
        bool channelsDiffer;
    };
    for (const Case c : { Case { StereoMode::linked, false }, Case { StereoMode::unlinked, true }, Case { StereoMode::midSide, true } })
    {
        // Right 6 dB below left: side 9.5 dB below mid.
        auto x = stereo();
        for (int i = 0; i < kSamples; ++i)
            x[1][(size_t) i] = 0.5f * x[0][(size_t) i];
        auto p = inMode (c.mode, enginerender::compressing (false));
        MultibandEngine engine;
        engine.prepare (kRate, p);
        std::vector<float*> pointers { x[0].data(), x[1].data() };
        engine.process (pointers.data(), 2, kSamples / 2, p);
        const auto& r = engine.readings();
        bool differ = false;
        for (int b = 0; b < params::kNumBands; ++b)
        {
            EXPECT_EQ (r.bandGainReductionDb (b), std::max (r.bandGainReductionDb (b, 0), r.bandGainReductionDb (b, 1)));
            EXPECT_EQ (r.bandLevelDb (b), std::max (r.bandLevelDb (b, 0), r.bandLevelDb (b, 1)));
            differ = differ || r.bandGainReductionDb (b, 0) > r.bandGainReductionDb (b, 1) + 1.0f;
        }
        EXPECT_EQ (differ, c.channelsDiffer) << (int) c.mode;
    }
}
} // namespace
