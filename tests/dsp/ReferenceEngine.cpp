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
    for (int c = 0; c < 2; ++c)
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
            for (int c = 0; c < 2; ++c)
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

void ReferenceEngine::split (float x, int c, float (&band)[params::kNumBands][2])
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
        std::for_each (group, group + 16, [] (Biquad& b) { b.clearState(); });
    for (auto* group : { &compLp[0][0][0][0], &compHp[0][0][0][0] })
        std::for_each (group, group + 64, [] (Biquad& b) { b.clearState(); });
    for (int b = 0; b < params::kNumBands; ++b)
        envelope[b] = {};
    targets (p, bandMixGain, bandDryGain, dryGain, outGain, deltaMix, bypassMix, inputGain);
}

void ReferenceEngine::process (float* const* channels, int numChannels, int n, const EngineParameters& p)
{
    setCrossovers (p);
    float R[params::kNumBands];
    for (int b = 0; b < params::kNumBands; ++b)
        R[b] = 1.0f - 1.0f / (p.ratioPerBand ? p.bandRatio[b] : p.ratio);
    const int numCh = std::min (numChannels, 2);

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
    bool active[params::kNumBands];
    for (int b = 0; b < params::kNumBands; ++b)
    {
        att[b] = BandEnvelope::coefficient (p.att[b], fs);
        rel[b] = BandEnvelope::coefficient (p.rel[b], fs);
        relSlow[b] = BandEnvelope::slowReleaseCoefficient (p.rel[b], fs);
        active[b] = ! p.byp[b];
        grMax[b] = peakMax[b] = 0.0f;
    }
    const float c300 = BandEnvelope::slowAttackCoefficient (fs), c20 = decibels::smoothingCoefficient (glide::kSeconds, fs);

    for (int i = 0; i < n; ++i)
    {
        float band[params::kNumBands][2] = {};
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

        float acc0 = 0.0f, acc1 = 0.0f;
        for (int b = 0; b < params::kNumBands; ++b)
        {
            float peak = std::abs (band[b][0]);
            if (numChannels >= 2)
                peak = std::max (peak, std::abs (band[b][1]));
            const float gr = active[b] ? softKneeReductionDb (20.0f * std::log10 (peak + 1e-9f) - p.thr[b], R[b]) : 0.0f;
            const float e = p.autoRelease ? envelope[b].automatic (gr, att[b], rel[b], relSlow[b], c300)
                                                 : envelope[b].manual (gr, att[b], rel[b]);
            bandMixGain[b] = bandMixGain[b] * c20 + (1.0f - c20) * mixTarget[b];
            bandDryGain[b] = bandDryGain[b] * c20 + (1.0f - c20) * dryTarget[b];
            if (numChannels > 0)
            {
                const float g = withAids ? (bandDryGain[b] * dryGain * (1.0f - deltaMix) + bandMixGain[b] * std::pow (10.0f, -e / 20.0f))
                                                - bandMixGain[b] * deltaMix
                                          : bandDryGain[b] * dryGain + bandMixGain[b] * std::pow (10.0f, -e / 20.0f);
                acc0 += band[b][0] * g;
                if (numChannels != 1)
                    acc1 += band[b][1] * g;
            }
            grMax[b] = std::max (grMax[b], e);
            peakMax[b] = std::max (peakMax[b], peak);
        }
        const auto out = [&] (float acc, float in) {
            return withAids ? acc * (outGain * (1.0f - bypassMix)) + in * (inputGain * bypassMix) : acc * outGain;
        };
        if (numChannels > 0)
        {
            channels[0][i] = out (acc0, in0);
            if (numChannels != 1)
                channels[1][i] = out (acc1, in1);
        }
    }
    for (int c = numCh; c < numChannels; ++c)
        std::fill (channels[c], channels[c] + n, 0.0f);
    if (std::abs (deltaMix - deltaT) < 1.0e-6f)
        deltaMix = deltaT;
    if (std::abs (bypassMix - bypassT) < 1.0e-6f)
        bypassMix = bypassT;
    // Unheard until the next bypass, which starts from the level-matching gain.
    if (bypassMix == 0.0f && bypassT == 0.0f)
        inputGain = inputT;
}
