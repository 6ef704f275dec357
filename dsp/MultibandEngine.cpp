#include "MultibandEngine.h"

#include "Decibels.h"
#include "DenormalGuard.h"
#include "EngineBlock.h"
#include "Glide.h"
#include "LaneBuilds.h"
#include "NonFiniteInput.h"

#include <algorithm>
#include <cmath>

namespace
{
// Where the settings put every gain. The gains glide there; prepare() starts them there.
// Bypass plays the input itself, faded in over the processed sound, which carries on
// beneath as if nothing were bypassed (meters, envelopes, solo, delta), so switching back
// fades to what would have played all along.
MixGains gainTargets (const EngineParameters& p) noexcept
{
    bool soloMode = false;
    for (bool s : p.solo)
        soloMode = soloMode || s;

    MixGains t;
    for (int b = 0; b < params::kNumBands; ++b)
    {
        const bool active = ! p.byp[b];
        const bool levelOff = p.lvl[b] <= params::kLevel.offAtOrBelow;
        t.bandMix[b] = (! active || levelOff) ? 0.0f : decibels::toGain (std::min (p.lvl[b] + p.lvlAll, 24.0f));
        t.bandDry[b] = 1.0f;
        if (soloMode)
        {
            const bool soloed = p.solo[b];
            t.bandMix[b] = soloed && active ? 1.0f : 0.0f;
            t.bandDry[b] = soloed && ! active ? 1.0f : 0.0f;
        }
    }
    t.out = decibels::toGain (p.out);
    t.dry = p.dry <= params::kDry.offAtOrBelow ? 0.0f : decibels::toGain (p.dry);
    t.delta = p.delta ? 1.0f : 0.0f;
    // Soloed bands are heard at unity whatever "dry" is. The dry scaling glides there, as
    // every level does, rather than dropping out of the band gains in one sample.
    if (soloMode)
        t.dry = 1.0f;
    t.bypass = p.bypass ? 1.0f : 0.0f;
    t.input = decibels::toGain (p.bypassGainDb);
    return t;
}

// The gains between the engine's own form and the lanes' (band b in lane b; the spare
// lanes stay as they are, 0): the same fields by the same names in both.
template <typename From, typename To>
void copyGains (const From& from, To& to) noexcept
{
    for (int b = 0; b < params::kNumBands; ++b)
    {
        to.bandMix[b] = from.bandMix[b];
        to.bandDry[b] = from.bandDry[b];
    }
    to.dry = from.dry;
    to.out = from.out;
    to.delta = from.delta;
    to.bypass = from.bypass;
    to.input = from.input;
}

void toLanes (const MixGains& g, EngineBlock::Gains& lanes) noexcept { copyGains (g, lanes); }

MixGains fromLanes (const EngineBlock::Gains& lanes) noexcept
{
    MixGains g;
    copyGains (lanes, g);
    return g;
}

// Whether channel ch's band compresses: Focus picks mid or side, in Mid/Side only.
bool compresses (StereoMode mode, Focus focus, int ch) noexcept
{
    if (mode != StereoMode::midSide || focus == Focus::midAndSide)
        return true;
    return (focus == Focus::mid) == (ch == 0);
}

BandEnvelope larger (const BandEnvelope& a, const BandEnvelope& b) noexcept
{
    BandEnvelope e;
    e.fast = std::max (a.fast, b.fast);
    e.slow = std::max (a.slow, b.slow);
    return e;
}

} // namespace

void MultibandEngine::prepare (double newSampleRate, const EngineParameters& params) noexcept
{
    published.publishSampleRate (newSampleRate);
    network.invalidate();
    network.update (params.xo, newSampleRate);
    network.clearState();
    publishCrossovers();

    // Every gain starts where the settings put it (bypass, solo, levels off included):
    // nothing glides in after a start, a reset or a host's activation.
    heard = fading = {};
    fadeShare = 0.0f;
    modeChosen = false;
    gains = gainTargets (params);
}

void MultibandEngine::process (float* const* channels, int numChannels, int numSamples,
                               const EngineParameters& p) noexcept
{
    DenormalGuard noDenormals;

    const double fs = published.sampleRate();
    network.update (p.xo, fs);

    const int numCh = std::min (numChannels, 2);

    if (feedAnalyser (channels, numChannels, numSamples))
    {
        int nonFinite = 0;
        for (int c = 0; c < numCh; ++c)
            nonFinite += nonfinite::silence (channels[c], numSamples);
        published.countNonFiniteInput ((std::uint64_t) nonFinite);
    }

    // The per-sample work runs in the build for this processor's instruction set. Band b
    // in lane b; the three spare lanes stay inactive and silent.
    EngineBlock block;
    block.channels = channels;
    block.numChannels = numChannels;
    block.numSamples = numSamples;
    block.network = &network;

    for (int b = 0; b < kBands; ++b)
    {
        block.thr[b] = p.thr[b];
        block.removed[b] = 1.0f - 1.0f / (p.ratioPerBand ? p.bandRatio[b] : p.ratio);
    }

    // A single channel is heard linked in every mode: it has no other channel, no side.
    const StereoMode wanted = numCh < 2 ? StereoMode::linked : p.stereo;
    // A focus glides where it goes, as levels do; a new mode starts with its own in place
    // (the fade from the old one covers it).
    const auto focusTarget = [&p] (const Detection& d, int ch, int b) { return compresses (d.mode, p.focus[b], ch) ? 1.0f : 0.0f; };
    const auto focusInPlace = [&focusTarget] (Detection& d) {
        for (int ch = 0; ch < EngineBlock::kChannels; ++ch)
            for (int b = 0; b < kBands; ++b)
                d.focus[ch][b] = focusTarget (d, ch, b);
    };
    if (! modeChosen)
    {
        heard.mode = wanted;
        focusInPlace (heard);
    }
    else if (fadeShare == 0.0f && wanted != heard.mode)
    {
        startFadeTo (wanted);
        focusInPlace (heard);
    }
    modeChosen = true;
    block.fadeShare = fadeShare;
    const float c20 = decibels::smoothingCoefficient (glide::kSeconds, fs);
    // The block's step of a focus gliding, a power taken only while one is on its way.
    float focusGlide = -1.0f;
    const auto focusStep = [&] {
        if (focusGlide < 0.0f)
            focusGlide = std::pow (c20, (float) numSamples);
        return focusGlide;
    };
    const auto toBlock = [&] (Detection& d, EngineBlock::Mode& m) {
        m.perChannel = d.mode != StereoMode::linked;
        m.midSide = d.mode == StereoMode::midSide;
        for (int ch = 0; ch < EngineBlock::kChannels; ++ch)
            for (int b = 0; b < kBands; ++b)
            {
                m.active[ch][b] = p.byp[b] ? 0.0f : 1.0f;
                const float target = focusTarget (d, ch, b);
                m.focusFrom[ch][b] = d.focus[ch][b];
                const float to = d.focus[ch][b] == target ? target : target + (d.focus[ch][b] - target) * focusStep();
                d.focus[ch][b] = std::abs (to - target) < 1.0e-6f ? target : to;
                m.focusTo[ch][b] = d.focus[ch][b];
                m.fast[ch][b] = d.envelope[ch][b].fast;
                m.slow[ch][b] = d.envelope[ch][b].slow;
            }
    };
    toBlock (heard, block.heard);
    if (fadeShare > 0.0f)
        toBlock (fading, block.fading);

    auto& envelopes = block.envelopes;
    envelopes.autoRelease = p.autoRelease;
    envelopes.c300 = BandEnvelope::slowAttackCoefficient (fs);
    for (int b = 0; b < kBands; ++b)
    {
        envelopes.att[b] = BandEnvelope::coefficient (p.att[b], fs);
        envelopes.rel[b] = BandEnvelope::coefficient (p.rel[b], fs);
        envelopes.relSlow[b] = BandEnvelope::slowReleaseCoefficient (p.rel[b], fs);
    }

    const auto targets = gainTargets (p);
    block.glides.c20 = c20;
    toLanes (targets, block.glides.target);
    toLanes (gains, block.glides.now);

    lanebuilds::processBlock (block);

    const auto fromBlock = [] (const EngineBlock::Mode& m, Detection& d) {
        for (int ch = 0; ch < EngineBlock::kChannels; ++ch)
            for (int b = 0; b < kBands; ++b)
            {
                d.envelope[ch][b].fast = m.fast[ch][b];
                d.envelope[ch][b].slow = m.slow[ch][b];
            }
    };
    fromBlock (block.heard, heard);
    if (fadeShare > 0.0f)
        fromBlock (block.fading, fading);
    // Ends exactly, as the bypass does.
    fadeShare = block.fadeShare < 1.0e-6f ? 0.0f : block.fadeShare;
    gains = fromLanes (block.glides.now);
    // These glides end exactly where they go, so a finished delta or bypass costs nothing.
    const auto ended = [] (float value, float target) { return std::abs (value - target) < 1.0e-6f ? target : value; };
    gains.delta = ended (gains.delta, targets.delta);
    gains.bypass = ended (gains.bypass, targets.bypass);
    // Unheard until the next bypass, which then starts from where Match puts it.
    if (gains.bypass == 0.0f && targets.bypass == 0.0f)
        gains.input = targets.input;

    for (int c = numCh; c < numChannels; ++c)
        std::fill (channels[c], channels[c] + numSamples, 0.0f);

    publishMeters (block);
    publishCrossovers();
    recoverFromNonFinite();
}

void MultibandEngine::startFadeTo (StereoMode mode) noexcept
{
    fading = heard;
    // The new mode's detectors start where the old one's stand, for both channels: a
    // linked one's, or the larger of the two. A linked mode keeps its second channel's
    // envelope in step with its first while it fades out.
    for (int b = 0; b < kBands; ++b)
    {
        if (fading.mode == StereoMode::linked)
            fading.envelope[1][b] = fading.envelope[0][b];
        const BandEnvelope start = larger (fading.envelope[0][b], fading.envelope[1][b]);
        heard.envelope[0][b] = heard.envelope[1][b] = start;
    }
    heard.mode = mode;
    fadeShare = 1.0f;
}

bool MultibandEngine::feedAnalyser (const float* const* channels, int numChannels, int numSamples) noexcept
{
    const int numCh = std::min (numChannels, 2);
    const float divisor = numCh >= 2 ? (float) numCh : 1.0f;
    AnalyserRing& ring = published.analyser();
    const int start = ring.writePosition();

    // A NaN or infinity in either channel makes the mix one too (two huge finite samples
    // may also sum to infinity, which only costs a look that finds nothing).
    std::uint32_t flags = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        float v = 0.0f;
        if (numChannels > 1)
            v = (channels[0][i] + channels[1][i]) / divisor;
        else if (numChannels == 1)
            v = channels[0][i];
        const auto f = nonfinite::flag (v);
        flags |= f;
        ring.store (start + i, nonfinite::any (f) ? 0.0f : v);
    }
    ring.setWritePosition (start + numSamples);
    return nonfinite::any (flags);
}

void MultibandEngine::publishMeters (const EngineBlock& block) noexcept
{
    float* const* channels = block.channels;
    const int numChannels = block.numChannels, numSamples = block.numSamples;
    const auto channelPeakDb = [&] (int c) {
        if (c < 0 || c >= numChannels)
            return decibels::kMeterFloorDb;
        float peak = 0.0f;
        std::uint32_t flags = 0;
        for (int i = 0; i < numSamples; ++i)
        {
            peak = std::max (peak, std::abs (channels[c][i]));
            flags |= nonfinite::flag (channels[c][i]);
        }
        // Finite input near the largest float can still sum past it: never passed on.
        if (nonfinite::any (flags))
        {
            nonfinite::silence (channels[c], numSamples);
            peak = 0.0f;
            for (int i = 0; i < numSamples; ++i)
                peak = std::max (peak, std::abs (channels[c][i]));
        }
        return decibels::toMeterDb (peak);
    };

    const int numCh = std::min (numChannels, 2);
    EngineReadings::Meters meters;
    meters.outLevelDb[0] = channelPeakDb (0);
    meters.outLevelDb[1] = channelPeakDb (std::min (1, numCh - 1));
    // While linked, channel 0's detector stands for both (its level in dB taken once).
    const int measured = heard.mode == StereoMode::linked ? 1 : EngineBlock::kChannels;
    for (int b = 0; b < kBands; ++b)
        for (int ch = 0; ch < EngineBlock::kChannels; ++ch)
        {
            const bool own = ch < measured;
            meters.channelReductionDb[ch][b] = own ? block.grMax[ch][b] : meters.channelReductionDb[0][b];
            meters.channelLevelDb[ch][b] = own ? decibels::toMeterDb (block.peakMax[ch][b]) : meters.channelLevelDb[0][b];
        }
    meters.takeTheLargerChannels();
    published.publishMeters (meters);
}

void MultibandEngine::publishCrossovers() noexcept
{
    float hz[EngineReadings::kCrossovers];
    for (int j = 0; j < EngineReadings::kCrossovers; ++j)
        hz[j] = network.frequency (j);
    published.publishCrossovers (hz);
}

void MultibandEngine::recoverFromNonFinite() noexcept
{
    network.recoverFromNonFinite();
    // An infinite input drives an envelope to infinity, where it would stay.
    for (auto* d : { &heard, &fading })
        for (auto& channel : d->envelope)
            for (auto& env : channel)
                if (! std::isfinite (env.fast + env.slow))
                    env = {};
}
