#pragma once

#include "Biquad.h"
#include "SectionRetune.h"

// Where one crossover is on its way to a new frequency, a step of kStep samples at a
// time: a one-pole with the levels' time constant in the log of the sections' prewarped
// cutoff g = tan (pi f / fs), the moving state-variable filter's own measure (well below
// Nyquist, the log of the frequency; near it, where a hertz moves the filters most, it
// moves as evenly). Within 0.1 % of its target the glide ends exactly there.
class CrossoverGlide
{
public:
    static constexpr int kStep = 32;

    // At hz, going nowhere, with the sections exactly for it.
    void jumpTo (float hz, double sampleRate) noexcept;
    // Where to go from the point reached; the next step turns towards it.
    void glideTo (float hz) noexcept;
    bool arrived() const noexcept { return hz == targetHz; }
    // On by one step, or all the way when that is near enough.
    void step() noexcept;

    // The point reached, in Hz, and the sections for it.
    float frequency() const noexcept { return hz; }
    const Biquad& lowPass() const noexcept { return section[0]; }
    const Biquad& highPass() const noexcept { return section[1]; }
    // The states of the half (0: low-pass, 1: high-pass) as they were, re-expressed for
    // the point reached by the last step.
    SectionRetune retune (int half) const noexcept;

private:
    double rate = 48000.0, perStep = 1.0;
    double logCutoff = 0.0, targetLogCutoff = 0.0; // log g
    double cutoff = 0.0, previousCutoff = 0.0;     // g
    float hz = 0.0f, targetHz = 0.0f;
    Biquad section[2], previous[2];
};
