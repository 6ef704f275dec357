#include "ReferenceEngine.h"

#include "CrossoverNetwork.h"
#include "Decibels.h"
#include "GainComputer.h"
#include "Glide.h"

#include <algorithm>
#include <cmath>

namespace
{
float lin (float db) { return db > -100.0f ? std::pow (10.0f, db * 0.05f) : 0.0f; }
} // namespace

void ReferenceEngine::setCoefficients (int j, const Biquad& lp, const Biquad& hp)
{
    for (int c = 0; c < kSplits; ++c)
        for (int s = 0; s < 2; ++s)
        {
            splitLp[c][j][s].setCoefficients (lp);
            splitHp[c][j][s].setCoefficients (hp);
            for (int k = 0; k < 4; ++k)
            {
                compLp[c][j][k][s].setCoefficients (lp);
                compHp[c][j][k][s].setCoefficients (hp);
            }
        }
}

// A new target applies at once after prepare; otherwise the crossovers glide there, and a
// glide under way turns towards it at its next step.
void ReferenceEngine::setCrossovers (const EngineParameters& p)
{
    float f[4];
    CrossoverNetwork::effectiveFrequencies (p.xo, fs, f);
    if (std::equal (f, f + 4, targetHz))
        return;
    const bool prepared = targetHz[0] < 0.0f;
    std::copy (f, f + 4, targetHz);
    for (int j = 0; j < 4; ++j)
    {
        if (prepared)
        {
            glides[j].jumpTo (f[j], fs);
            setCoefficients (j, glides[j].lowPass(), glides[j].highPass());
        }
        else
        {
            glides[j].glideTo (f[j]);
        }
    }
    if (! prepared && stepLeft == 0)
        beginGlideStep();
}

void ReferenceEngine::beginGlideStep()
{
    constexpr int n = CrossoverNetwork::kGlideStep;
    for (int j = 0; j < 4; ++j)
    {
        const bool moves = ! glides[j].arrived();
        const Biquad start[2] = { glides[j].lowPass(), glides[j].highPass() };
        glides[j].step();
        const Biquad end[2] = { glides[j].lowPass(), glides[j].highPass() };
        for (int half = 0; half < 2; ++half)
        {
            const float moved[5] = { end[half].b0 - start[half].b0, end[half].b1 - start[half].b1, end[half].b2 - start[half].b2,
                                     end[half].a1 - start[half].a1, end[half].a2 - start[half].a2 };
            for (int k = 0; k < 5; ++k)
                steps[j][half].coefficients[k] = moves ? moved[k] / (float) n : 0.0f;
            steps[j][half].share = moves ? glides[j].retune (half).spreadOver (n) : SectionRetune::Share {};
        }
    }
    stepLeft = n;
}

// One sample of a glide step: every section moves before it takes the sample.
void ReferenceEngine::glide()
{
    if (stepLeft == 0)
        return;
    for (int j = 0; j < 4; ++j)
        for (int half = 0; half < 2; ++half)
        {
            const Step& step = steps[j][half];
            const auto move = [&step] (Biquad& b) {
                b.b0 = b.b0 + step.coefficients[0];
                b.b1 = b.b1 + step.coefficients[1];
                b.b2 = b.b2 + step.coefficients[2];
                b.a1 = b.a1 + step.coefficients[3];
                b.a2 = b.a2 + step.coefficients[4];
                b.z2 = b.z2 + (step.share.fromZ1 * b.z1 + step.share.fromZ2 * b.z2);
            };
            for (int c = 0; c < kSplits; ++c)
                for (int s = 0; s < 2; ++s)
                {
                    move (half == 0 ? splitLp[c][j][s] : splitHp[c][j][s]);
                    for (int k = 0; k < 4; ++k)
                        move (half == 0 ? compLp[c][j][k][s] : compHp[c][j][k][s]);
                }
        }
}

// At a step's end each section is exactly where it ends, and the next step begins.
void ReferenceEngine::endGlideSample()
{
    if (stepLeft == 0 || --stepLeft > 0)
        return;
    bool arrived = true;
    for (int j = 0; j < 4; ++j)
    {
        setCoefficients (j, glides[j].lowPass(), glides[j].highPass());
        arrived = arrived && glides[j].arrived();
    }
    if (! arrived)
        beginGlideStep();
}

void ReferenceEngine::split (float x, int c, Split& band)
{
    float r = x;
    for (int j = 0; j < 4; ++j)
    {
        const float lo = splitLp[c][j][1].process (splitLp[c][j][0].process (r));
        const float hi = splitHp[c][j][1].process (splitHp[c][j][0].process (r));
        band[j][c] = lo;
        for (int k = 0; k < j; ++k)
        {
            const float v = band[k][c];
            band[k][c] = compLp[c][j][k][1].process (compLp[c][j][k][0].process (v))
                       + compHp[c][j][k][1].process (compHp[c][j][k][0].process (v));
        }
        r = hi;
    }
    band[4][c] = r;
}

// Where the settings put the gains: each band's mix and dry share, the dry signal, the
// output, the delta's share, the bypass's share and the gain of the input it plays. The
// processed sound goes on beneath the bypass as if nothing were bypassed.
void ReferenceEngine::targets (const EngineParameters& p, float (&mix)[params::kNumBands], float (&bandDry)[params::kNumBands],
                               float& dry, float& out, float& delta, float& bypass, float& input)
{
    bool soloMode = false;
    for (bool s : p.solo)
        soloMode = soloMode || s;
    for (int b = 0; b < params::kNumBands; ++b)
    {
        const bool active = ! p.byp[b];
        mix[b] = (! active || p.lvl[b] <= params::kLevelOffDb) ? 0.0f : lin (std::min (p.lvl[b] + p.lvlAll, 24.0f));
        bandDry[b] = 1.0f;
        if (soloMode)
        {
            const bool soloed = p.solo[b];
            mix[b] = soloed && active ? 1.0f : 0.0f;
            bandDry[b] = soloed && ! active ? 1.0f : 0.0f;
        }
    }
    // Solo mode glides the dry scaling to unity instead of switching it off.
    dry = soloMode ? 1.0f : (p.dry <= params::kLevelOffDb ? 0.0f : lin (p.dry));
    out = lin (p.out);
    delta = p.delta ? 1.0f : 0.0f;
    // The input is played at the level-matching gain.
    bypass = p.bypass ? 1.0f : 0.0f;
    input = lin (p.bypassGainDb);
}

void ReferenceEngine::prepare (double sampleRate, const EngineParameters& p)
{
    fs = sampleRate;
    std::fill (targetHz, targetHz + 4, -1.0f);
    stepLeft = 0;
    setCrossovers (p);
    for (auto* group : { &splitLp[0][0][0], &splitHp[0][0][0] })
        std::for_each (group, group + kSplits * 8, [] (Biquad& b) { b.clearState(); });
    for (auto* group : { &compLp[0][0][0][0], &compHp[0][0][0][0] })
        std::for_each (group, group + kSplits * 32, [] (Biquad& b) { b.clearState(); });
    heard = fading = {};
    fadeShare = 0.0f;
    modeChosen = false;
    targets (p, bandMixGain, bandDryGain, dryGain, outGain, deltaMix, bypassMix, inputGain);
}

float ReferenceEngine::focusTarget (const Detection& d, const EngineParameters& p, int ch, int b)
{
    const Focus focus = p.focus[b];
    const bool focused = d.mode != StereoMode::midSide || focus == Focus::midAndSide || (focus == Focus::mid) == (ch == 0);
    return focused ? 1.0f : 0.0f;
}

void ReferenceEngine::glideFocus (Detection& d, const EngineParameters& p, int n)
{
    const float k = std::pow (decibels::smoothingCoefficient (glide::kSeconds, fs), (float) n);
    for (int ch = 0; ch < 2; ++ch)
        for (int b = 0; b < params::kNumBands; ++b)
        {
            const float target = focusTarget (d, p, ch, b);
            d.focusFrom[ch][b] = d.focus[ch][b];
            const float to = target + (d.focus[ch][b] - target) * k;
            d.focus[ch][b] = d.focusTo[ch][b] = std::abs (to - target) < 1.0e-6f ? target : to;
        }
}

template <typename Gain>
void ReferenceEngine::modeOutput (Detection& d, const Split& band, int numChannels, const EngineParameters& p,
                                  const float (&removed)[params::kNumBands], const float (&att)[params::kNumBands],
                                  const float (&rel)[params::kNumBands], const float (&relSlow)[params::kNumBands], float c300,
                                  float focusStep, const Gain& gain, bool meters, float (&out)[2])
{
    const bool midSide = d.mode == StereoMode::midSide, linked = d.mode == StereoMode::linked;
    float acc[2] = {};
    for (int b = 0; b < params::kNumBands; ++b)
    {
        // The crossovers are linear: the bands of mid and side are mid and side of the bands.
        const float x[2] = { midSide ? (band[b][0] + band[b][1]) * 0.5f : band[b][0], midSide ? (band[b][0] - band[b][1]) * 0.5f : band[b][1] };
        float peak[2] = { std::abs (x[0]), std::abs (x[1]) };
        if (linked)
            peak[0] = peak[1] = numChannels >= 2 ? std::max (peak[0], peak[1]) : peak[0];
        float e[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            // Focus: in Mid/Side a band may compress its mid or its side alone.
            const float share = d.focusFrom[ch][b] + (d.focusTo[ch][b] - d.focusFrom[ch][b]) * focusStep;
            const float gr = ! p.byp[b] ? softKneeReductionDb (20.0f * std::log10 (peak[ch] + 1e-9f) - p.thr[b], removed[b]) * share : 0.0f;
            BandEnvelope& env = d.envelope[linked ? 0 : ch][b];
            if (linked && ch == 1)
                e[1] = e[0];
            else
                e[ch] = p.autoRelease ? env.automatic (gr, att[b], rel[b], relSlow[b], c300) : env.manual (gr, att[b], rel[b]);
            acc[ch] += x[ch] * gain (b, e[ch]);
            if (meters)
            {
                grMax[ch][b] = std::max (grMax[ch][b], e[ch]);
                peakMax[ch][b] = std::max (peakMax[ch][b], peak[ch]);
            }
        }
    }
    out[0] = midSide ? acc[0] + acc[1] : acc[0];
    out[1] = midSide ? acc[0] - acc[1] : acc[1];
}

void ReferenceEngine::process (float* const* channels, int numChannels, int n, const EngineParameters& p)
{
    setCrossovers (p);
    float R[params::kNumBands];
    for (int b = 0; b < params::kNumBands; ++b)
        R[b] = 1.0f - 1.0f / (p.ratioPerBand ? p.bandRatio[b] : p.ratio);
    const int numCh = std::min (numChannels, 2);

    // One channel is heard linked in every mode. A new mode starts its detectors from the
    // old one's, for both channels: a linked one's, or the larger of the two; a change
    // waits for the fade of the one before to end.
    const StereoMode wanted = numCh < 2 ? StereoMode::linked : p.stereo;
    const auto focusInPlace = [&p] (Detection& d) {
        for (int ch = 0; ch < 2; ++ch)
            for (int b = 0; b < params::kNumBands; ++b)
                d.focus[ch][b] = focusTarget (d, p, ch, b);
    };
    if (! modeChosen)
    {
        heard.mode = wanted;
        focusInPlace (heard);
    }
    else if (fadeShare == 0.0f && wanted != heard.mode)
    {
        fading = heard;
        for (int b = 0; b < params::kNumBands; ++b)
        {
            if (fading.mode == StereoMode::linked)
                fading.envelope[1][b] = fading.envelope[0][b];
            BandEnvelope start;
            start.fast = std::max (fading.envelope[0][b].fast, fading.envelope[1][b].fast);
            start.slow = std::max (fading.envelope[0][b].slow, fading.envelope[1][b].slow);
            heard.envelope[0][b] = heard.envelope[1][b] = start;
        }
        heard.mode = wanted;
        focusInPlace (heard);
        fadeShare = 1.0f;
    }
    modeChosen = true;
    glideFocus (heard, p, n);
    if (fadeShare > 0.0f)
        glideFocus (fading, p, n);

    float mixTarget[params::kNumBands], dryTarget[params::kNumBands], dryT = 1.0f, outT = 1.0f, deltaT = 0.0f, bypassT = 0.0f,
                                                                                           inputT = 1.0f;
    targets (p, mixTarget, dryTarget, dryT, outT, deltaT, bypassT, inputT);
    // Delta: each band's gain less deltaMix, the dry part faded out with it. Bypass: the
    // input faded in as the processed sound fades out. A block with neither is computed as
    // before, to the bit.
    const bool withAids = deltaT != 0.0f || deltaMix != 0.0f || bypassT != 0.0f || bypassMix != 0.0f;
    // The bypass glides as its distance to the target, so it arrives there exactly.
    float bypassToGo = bypassT - bypassMix;
    float att[params::kNumBands], rel[params::kNumBands], relSlow[params::kNumBands];
    for (int b = 0; b < params::kNumBands; ++b)
    {
        att[b] = BandEnvelope::coefficient (p.att[b], fs);
        rel[b] = BandEnvelope::coefficient (p.rel[b], fs);
        relSlow[b] = BandEnvelope::slowReleaseCoefficient (p.rel[b], fs);
        grMax[0][b] = grMax[1][b] = peakMax[0][b] = peakMax[1][b] = 0.0f;
    }
    const float c300 = BandEnvelope::slowAttackCoefficient (fs), c20 = decibels::smoothingCoefficient (glide::kSeconds, fs);

    for (int i = 0; i < n; ++i)
    {
        Split band = {};
        const float in0 = numChannels > 0 ? channels[0][i] : 0.0f, in1 = numChannels > 1 ? channels[1][i] : 0.0f;
        glide();
        for (int c = 0; c < numCh; ++c)
            split (channels[c][i], c, band);
        endGlideSample();
        dryGain = dryGain * c20 + (1.0f - c20) * dryT;
        outGain = outGain * c20 + (1.0f - c20) * outT;
        if (withAids)
        {
            deltaMix = deltaMix * c20 + (1.0f - c20) * deltaT;
            bypassToGo = bypassToGo * c20;
            bypassMix = bypassT - bypassToGo;
            inputGain = inputGain * c20 + (1.0f - c20) * inputT;
        }
        for (int b = 0; b < params::kNumBands; ++b)
        {
            bandMixGain[b] = bandMixGain[b] * c20 + (1.0f - c20) * mixTarget[b];
            bandDryGain[b] = bandDryGain[b] * c20 + (1.0f - c20) * dryTarget[b];
        }
        const auto gain = [&] (int b, float e) {
            return withAids ? (bandDryGain[b] * dryGain * (1.0f - deltaMix) + bandMixGain[b] * std::pow (10.0f, -e / 20.0f))
                                  - bandMixGain[b] * deltaMix
                            : bandDryGain[b] * dryGain + bandMixGain[b] * std::pow (10.0f, -e / 20.0f);
        };

        const float focusStep = (float) (i + 1) * (1.0f / (float) n);
        float acc[2];
        modeOutput (heard, band, numChannels, p, R, att, rel, relSlow, c300, focusStep, gain, true, acc);
        if (fadeShare > 0.0f)
        {
            fadeShare = fadeShare * c20;
            float old[2];
            modeOutput (fading, band, numChannels, p, R, att, rel, relSlow, c300, focusStep, gain, false, old);
            for (int ch = 0; ch < 2; ++ch)
                acc[ch] = acc[ch] * (1.0f - fadeShare) + old[ch] * fadeShare;
        }
        const auto out = [&] (float a, float in) {
            return withAids ? a * (outGain * (1.0f - bypassMix)) + in * (inputGain * bypassMix) : a * outGain;
        };
        if (numChannels > 0)
        {
            channels[0][i] = out (acc[0], in0);
            if (numChannels != 1)
                channels[1][i] = out (acc[1], in1);
        }
    }
    for (int c = numCh; c < numChannels; ++c)
        std::fill (channels[c], channels[c] + n, 0.0f);
    if (fadeShare < 1.0e-6f)
        fadeShare = 0.0f;
    if (std::abs (deltaMix - deltaT) < 1.0e-6f)
        deltaMix = deltaT;
    if (std::abs (bypassMix - bypassT) < 1.0e-6f)
        bypassMix = bypassT;
    // Unheard until the next bypass, which starts from the level-matching gain.
    if (bypassMix == 0.0f && bypassT == 0.0f)
        inputGain = inputT;
}
