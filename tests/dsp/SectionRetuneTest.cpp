#include "CrossoverNetwork.h"
#include "CrossoverSampleSplit.h"
#include "SectionRetune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
// The filter the retune stands in for: a trapezoidal state-variable filter (Q = 1/sqrt 2)
// whose band-pass and low-pass outputs carry over unchanged when its cutoff moves.
class MovingStateVariableFilter
{
public:
    explicit MovingStateVariableFilter (bool highPassOutput) : highPass (highPassOutput) {}

    double process (double x, double hz, double sampleRate)
    {
        const double k = 2.0 / 1.41421356;
        const double g = std::tan (hz * M_PI / sampleRate);
        const double h1 = 1.0 / (1.0 + g * (g + k)), h2 = g * h1, h3 = g * h2;
        // The integrator states these outputs stand for at this cutoff.
        double ic1 = (1.0 + g * k) * bandPass + g * lowPass;
        double ic2 = -g * bandPass + lowPass;

        const double v3 = x - ic2;
        const double v1 = h1 * ic1 + h2 * v3;
        const double v2 = ic2 + h2 * ic1 + h3 * v3;
        const double y = highPass ? x - k * v1 - v2 : v2;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;

        // Outputs as they stand before the next input arrives.
        bandPass = h1 * ic1 - h2 * ic2;
        lowPass = h2 * ic1 + (1.0 - h3) * ic2;
        return y;
    }

private:
    bool highPass;
    double bandPass = 0.0, lowPass = 0.0;
};

TEST (SectionRetune, MakesAMovingSectionBehaveAsTheMovingStateVariableFilter)
{
    for (double rate : { 8000.0, 48000.0 })
        for (bool highPass : { false, true })
        {
            std::mt19937 rng (5);
            std::uniform_real_distribution<float> input (-1.0f, 1.0f);
            std::uniform_real_distribution<double> octaves (0.0, std::log2 (0.49 * rate / 100.0));

            MovingStateVariableFilter expected (highPass);
            Biquad section;
            double hz = 1000.0;
            double worst = 0.0;
            for (int i = 0; i < 4000; ++i)
            {
                // Held for a few samples, then anywhere from 100 Hz to just below Nyquist.
                const double newHz = i % 3 == 0 ? 100.0 * std::exp2 (octaves (rng)) : hz;
                Biquad lp, hp;
                CrossoverNetwork::butterworth (newHz, rate, lp, hp);
                const Biquad& next = highPass ? hp : lp;
                if (i > 0 && newHz != hz)
                    SectionRetune::between (hz, section, newHz, next, rate, highPass).apply (section.z1, section.z2);
                section.setCoefficients (next);
                hz = newHz;

                const float x = input (rng);
                worst = std::max (worst, std::abs (section.process (x) - expected.process (x, hz, rate)));
            }
            EXPECT_LT (worst, 1e-4) << rate << (highPass ? " high-pass" : " low-pass");
        }
}

// Full-scale noise through crossovers told to jump between their extremes, each on its
// own random samples: no band and no band sum may rise far above what fixed crossovers
// give (peaks of about 2.2 for this input, and so gliding there). Jumping at once with the
// states retuned reached 3.2 at 8 kHz; carrying the raw section states, 7 to 18.
TEST (SectionRetune, JumpingCrossoversKeepTheBandsBounded)
{
    const float lowest[4] = { 40, 300, 1500, 6000 };
    const float highest[4] = { 300, 1500, 6000, 16000 };
    for (double rate : { 8000.0, 22050.0, 48000.0 })
    {
        std::mt19937 rng (3);
        std::uniform_real_distribution<float> input (-1.0f, 1.0f);
        CrossoverNetwork net;
        float user[4] = { 160, 800, 4000, 11000 };
        net.update (user, rate);

        float peak = 0.0f;
        for (int i = 0; i < 20000; ++i)
        {
            for (int j = 0; j < 4; ++j)
                if (rng() % 8 == 0)
                    user[j] = rng() % 2 == 0 ? lowest[j] : highest[j];
            net.update (user, rate);

            float band[5][2] = {};
            splitSample (net, input (rng), input (rng), band);
            for (int c = 0; c < 2; ++c)
            {
                float sum = 0.0f;
                for (auto& b : band)
                {
                    peak = std::max (peak, std::abs (b[c]));
                    sum += b[c];
                }
                peak = std::max (peak, std::abs (sum));
            }
        }
        EXPECT_LT (peak, 4.0f) << rate;
    }
}
} // namespace
