#include "Splatter.h"

#include <algorithm>
#include <cmath>

Splatter::Splatter (double aboveHz, double sampleRate)
{
    constexpr int kOrder = 16;
    const double w = 2.0 * M_PI * aboveHz / sampleRate;
    for (int k = 0; k < kOrder / 2; ++k)
    {
        // The Butterworth poles' Q values, pair by pair.
        const double q = 1.0 / (2.0 * std::cos (M_PI * (2 * k + 1) / (2.0 * kOrder)));
        const double alpha = std::sin (w) / (2.0 * q), a0 = 1.0 + alpha, c = std::cos (w);
        sections.push_back ({ (1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0 });
    }
}

void Splatter::add (float sample) noexcept
{
    double x = sample;
    for (auto& s : sections)
    {
        const double y = s.b0 * x + s.z1;
        s.z1 = s.b1 * x - s.a1 * y + s.z2;
        s.z2 = s.b2 * x - s.a2 * y;
        x = y;
    }
    peak = std::max (peak, std::abs (x));
}

double Splatter::peakDb() const noexcept { return 20.0 * std::log10 (std::max (peak, 1.0e-15)); }
