#include "SectionRetune.h"

#include <cmath>

namespace
{
// 2 x 2, row by row.
struct Matrix
{
    double a, b, c, d;

    Matrix operator* (const Matrix& o) const noexcept
    {
        return { a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d };
    }

    Matrix inverse() const noexcept
    {
        const double det = a * d - b * c;
        return { d / det, -b / det, -c / det, a / det };
    }
};

// Takes the state-variable filter's integrator outputs, as they stand before the next
// input arrives, to the section's states z1, z2. In those outputs one trapezoidal step is
// a contraction at any cutoff, so carrying them (rather than the integrators' internal
// states, which hold the cutoff times their input) across a change cannot add energy.
// Both filters realise the same transfer function, so they agree on the output the
// states alone produce: z1 is the next output, z2 the one after plus a1 times z1.
Matrix sectionFromIntegratorOutputs (double g, double a1Section, bool highPass) noexcept
{
    // 1/Q of the sections (their alpha divides by 1.41421356).
    constexpr double k = 2.0 / 1.41421356;
    const double h1 = 1.0 / (1.0 + g * (g + k));
    const double h2 = g * h1;
    const double h3 = g * h2;

    // Internal states: one step with no input, and the output they give.
    const Matrix step { 2.0 * h1 - 1.0, -2.0 * h2, 2.0 * h2, 1.0 - 2.0 * h3 };
    const double c1 = highPass ? -k * h1 - h2 : h2;
    const double c2 = highPass ? k * h2 - (1.0 - h3) : 1.0 - h3;
    const double n1 = c1 * step.a + c2 * step.c;
    const double n2 = c1 * step.b + c2 * step.d;
    const Matrix sectionFromInternal { c1, c2, n1 + a1Section * c1, n2 + a1Section * c2 };

    // Internal states from the band-pass and low-pass outputs.
    const Matrix internalFromOutputs { 1.0 + g * k, g, -g, 1.0 };
    return sectionFromInternal * internalFromOutputs;
}
} // namespace

SectionRetune SectionRetune::between (double fromHz, const Biquad& from, double toHz, const Biquad& to,
                                      double sampleRate, bool highPass) noexcept
{
    const auto prewarped = [sampleRate] (double hz) { return std::tan (hz * 3.141592653589793 / sampleRate); };
    return betweenWarped (prewarped (fromHz), from, prewarped (toHz), to, highPass);
}

SectionRetune SectionRetune::betweenWarped (double fromCutoff, const Biquad& from, double toCutoff, const Biquad& to,
                                            bool highPass) noexcept
{
    const Matrix m = sectionFromIntegratorOutputs (toCutoff, to.a1, highPass)
                   * sectionFromIntegratorOutputs (fromCutoff, from.a1, highPass).inverse();
    SectionRetune retune;
    retune.m11 = m.a;
    retune.m12 = m.b;
    retune.m21 = m.c;
    retune.m22 = m.d;
    return retune;
}
