#pragma once

#include "Biquad.h"

// A crossover section's transposed-direct-form states only mean something for the
// coefficients that produced them: carried unchanged into a moved crossover's new
// coefficients they make the output overshoot by tens of dB under fast automation.
// The retune re-expresses them for the new coefficients through the equivalent
// trapezoidal state-variable filter: its integrator outputs mean the same signal at any
// cutoff and never gain energy while it moves. Steady-state output is untouched.
class SectionRetune
{
public:
    // The identity: nothing moved.
    SectionRetune() noexcept = default;

    // From a Butterworth section at fromHz (coefficients `from`) to one at toHz, both at
    // sampleRate; highPass picks which half of the crossover the section is.
    static SectionRetune between (double fromHz, const Biquad& from, double toHz, const Biquad& to,
                                  double sampleRate, bool highPass) noexcept;
    // The same from their prewarped cutoffs, tan (pi f / fs).
    static SectionRetune betweenWarped (double fromCutoff, const Biquad& from, double toCutoff, const Biquad& to,
                                        bool highPass) noexcept;

    // The states that the new coefficients need to continue the same signal.
    void apply (float& z1, float& z2) const noexcept
    {
        const double r1 = m11 * z1 + m12 * z2;
        const double r2 = m21 * z1 + m22 * z2;
        z1 = (float) r1;
        z2 = (float) r2;
    }

    // The retune taken a share at a time over `samples` samples, while the coefficients
    // move there a share at a time too. It leaves z1, the output the states alone give
    // next, as it is (the two filters agree on it at any cutoff), so each sample adds
    // fromZ1 z1 + fromZ2 z2 to z2 alone: the second row of M - I, over samples. Over a
    // glide step's small move that comes to the retune itself, and the section moves as
    // the state-variable filter with a moving cutoff does.
    struct Share
    {
        float fromZ1, fromZ2;
    };
    Share spreadOver (int samples) const noexcept { return { (float) (m21 / samples), (float) ((m22 - 1.0) / samples) }; }

private:
    double m11 = 1.0, m12 = 0.0, m21 = 0.0, m22 = 1.0;
};
