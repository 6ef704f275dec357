#pragma once

#include <vector>

// What a change splatters across the spectrum: the signal above a frequency, through a
// 16th-order Butterworth high-pass in double precision (96 dB per octave), as its peak.
// A steady sine an octave and a half below reads under -130 dBFS, so on a processed sine
// the reading is what a click or a zipper adds.
class Splatter
{
public:
    Splatter (double aboveHz, double sampleRate);

    void add (float sample) noexcept;

    // The largest magnitude since construction or the last restart, in dBFS.
    double peakDb() const noexcept;
    void restartPeak() noexcept { peak = 0.0; }

private:
    struct Section
    {
        double b0, b1, b2, a1, a2, z1 = 0.0, z2 = 0.0;
    };
    std::vector<Section> sections;
    double peak = 0.0;
};
