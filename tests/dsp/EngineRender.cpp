#include "EngineRender.h"

#include <algorithm>
#include <iterator>
#include <cstdint>

namespace enginerender
{
EngineParameters compressing (bool autoRelease)
{
    EngineParameters p;
    for (int b = 0; b < params::kNumBands; ++b)
    {
        p.thr[b] = -35.0f + 5.0f * (float) b;
        p.lvl[b] = -6.0f + 3.0f * (float) b;
    }
    p.autoRelease = autoRelease;
    p.ratio = 6.0f;
    p.dry = -3.0f;
    return p;
}

std::vector<Case> cases()
{
    auto solo = compressing (false);
    solo.solo[1] = solo.solo[3] = true;
    solo.byp[3] = true;
    auto matched = compressing (true);
    matched.bypassGainDb = -4.5f;
    return {
        { "manual release in full blocks", 48000.0, 2, { 512 }, compressing (false), false },
        // Blocks of 1 to 3 samples run only the skewed split's first and last steps; 31 to
        // 33 straddle a chunk; odd sizes end in half of a two-sample vector.
        { "automatic release, moving crossover, ragged blocks", 44100.0, 2, { 1, 2, 3, 7, 31, 32, 33, 100 }, compressing (true), true },
        { "solo and band bypass", 96000.0, 2, { 64 }, solo, false },
        { "mono", 48000.0, 1, { 1000, 5 }, compressing (true), false },
        { "bypass on and off, matched", 48000.0, 2, { 50, 13 }, matched, false, 30 },
    };
}

std::vector<Case> stereoCases()
{
    const auto inMode = [] (EngineParameters p, StereoMode mode) {
        p.stereo = mode;
        return p;
    };
    auto focused = inMode (compressing (true), StereoMode::midSide);
    focused.focus[1] = Focus::mid;
    focused.focus[3] = Focus::side;
    focused.ratioPerBand = true;
    const float ratios[] = { 1.5f, 3.0f, 10.0f, 2.0f, 6.0f };
    std::copy (std::begin (ratios), std::end (ratios), focused.bandRatio);
    auto delta = inMode (compressing (false), StereoMode::unlinked);
    delta.delta = true;
    return {
        { "unlinked, ragged blocks", 44100.0, 2, { 1, 2, 3, 7, 31, 32, 33, 100 }, inMode (compressing (false), StereoMode::unlinked), false },
        { "mid/side with focus and ratios per band, moving crossover", 48000.0, 2, { 64, 33 }, focused, true },
        { "unlinked delta, bypass on and off", 48000.0, 2, { 50, 13 }, delta, false, 30 },
        { "every mode and focus in turn, ragged blocks", 48000.0, 2, { 100, 7, 32, 257 }, compressing (true), false, 0, 40 },
        { "every mode and focus in turn, moving crossover, bypass on and off", 96000.0, 2, { 64 }, compressing (false), true, 170, 60 },
    };
}

std::vector<std::vector<float>> signal (int channels, int samples)
{
    std::vector<std::vector<float>> x ((size_t) channels, std::vector<float> ((size_t) samples));
    for (int c = 0; c < channels; ++c)
    {
        uint32_t state = 0x9e3779b9u + (uint32_t) c; // xorshift32
        for (int i = 0; i < samples; ++i)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const float noise = (float) (int32_t) state * 0x1p-31f;
            const float square = (i / 400 + c) % 2 == 0 ? 0.375f : -0.375f;
            const float level = i < samples / 4 ? 0.25f : i < samples / 2 ? 1.0f : i < 3 * samples / 4 ? 0.125f : 0.0f;
            x[(size_t) c][(size_t) i] = level * (noise * 0.5f + square);
        }
    }
    return x;
}

Result render (const Case& c, int samples)
{
    Result r;
    r.audio = signal (c.channels, samples);
    auto p = c.params;
    MultibandEngine engine;
    engine.prepare (c.rate, p);

    for (int start = 0, block = 0; start < samples; ++block)
    {
        const int n = std::min (c.blocks[(size_t) block % c.blocks.size()], samples - start);
        if (c.sweepCrossover)
            p.xo[1] = 500.0f + 40.0f * (float) (block % 25);
        if (c.bypassBlocks > 0)
            p.bypass = block / c.bypassBlocks % 2 == 1;
        if (c.stereoBlocks > 0 && block % c.stereoBlocks == 0)
        {
            const int turn = block / c.stereoBlocks;
            p.stereo = static_cast<StereoMode> (turn % 3);
            for (int b = 0; b < 5; ++b)
                p.focus[b] = static_cast<Focus> ((turn + b) % 3);
        }
        std::vector<float*> channels;
        for (auto& channel : r.audio)
            channels.push_back (channel.data() + start);
        engine.process (channels.data(), c.channels, n, p);
        for (int b = 0; b < 5; ++b)
        {
            r.meters.push_back (engine.readings().bandGainReductionDb (b));
            r.meters.push_back (engine.readings().bandLevelDb (b));
            for (int ch = 0; ch < 2; ++ch)
            {
                r.meters.push_back (engine.readings().bandGainReductionDb (b, ch));
                r.meters.push_back (engine.readings().bandLevelDb (b, ch));
            }
        }
        r.meters.push_back (engine.readings().outLevelDb (0));
        r.meters.push_back (engine.readings().outLevelDb (1));
        start += n;
    }
    return r;
}
} // namespace enginerender
