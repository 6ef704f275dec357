#include "BufferWiring.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace wiring
{
float largestDifference (const Wiring& w, const Process& wired, const Process& separate, const stereo::Audio& signal, int block)
{
    std::array<std::vector<float>, 4> shared, own;
    for (int b = 0; b < 4; ++b)
        shared[(size_t) b].resize ((size_t) block), own[(size_t) b].resize ((size_t) block);
    float largest = 0.0f;
    for (size_t start = 0; start < signal.size(); start += (size_t) block)
    {
        const int n = (int) std::min ((size_t) block, signal.size() - start);
        const std::vector<float>* sources[] = { &signal.left, w.in[0] == w.in[1] ? &signal.left : &signal.right };
        for (int c = 0; c < 2; ++c)
        {
            std::copy_n (sources[c]->begin() + (long) start, n, shared[(size_t) w.in[c]].begin());
            std::copy_n (sources[c]->begin() + (long) start, n, own[(size_t) c].begin());
        }
        const float* wiredIn[] = { shared[(size_t) w.in[0]].data(), shared[(size_t) w.in[1]].data() };
        float* wiredOut[] = { shared[(size_t) w.out[0]].data(), shared[(size_t) w.out[1]].data() };
        const float* ownIn[] = { own[0].data(), own[1].data() };
        float* ownOut[] = { own[2].data(), own[3].data() };
        wired (wiredIn, wiredOut, n);
        separate (ownIn, ownOut, n);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
            {
                const float d = std::abs (wiredOut[c][i] - ownOut[c][i]);
                largest = std::isnan (d) ? INFINITY : std::max (largest, d);
            }
    }
    return largest;
}
} // namespace wiring
