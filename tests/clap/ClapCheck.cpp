// Our CLAP host as a command, for a system the plug-in is installed on: loads the .clap
// given, runs a second of a 1 kHz tone through it at the defaults (the dry signal alone:
// the input's level) and through the compressed bands alone with every threshold at
// -40 dB (quieter), and says what it heard.
// Exit status 0 when both hold.
#include "ClapHost.h"

#include <clap/ext/params.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The level in dBFS of the last half second of a second of the tone through the instance.
double levelThrough (ClapHost::Instance& instance)
{
    constexpr std::uint32_t kRate = 48000, kBlock = 512;
    std::vector<float> left (kBlock), right (kBlock);
    double sum = 0.0;
    std::uint32_t counted = 0;
    for (std::uint32_t start = 0; start < kRate; start += kBlock)
    {
        for (std::uint32_t i = 0; i < kBlock; ++i)
            left[i] = right[i] = 0.5f * (float) std::sin (2.0 * M_PI * 1000.0 * (start + i) / kRate);
        instance.process (left.data(), right.data(), kBlock);
        if (start < kRate / 2)
            continue;
        for (std::uint32_t i = 0; i < kBlock; ++i)
        {
            if (! std::isfinite (left[i]) || ! std::isfinite (right[i]))
                return std::nan ("");
            sum += (double) left[i] * left[i];
        }
        counted += kBlock;
    }
    return 10.0 * std::log10 (sum / counted + 1.0e-30);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s PLUGIN.clap\n", argv[0]);
        return 2;
    }
    ClapHost host (argv[1]);
    if (! host.loaded() || host.descriptor() == nullptr)
    {
        std::printf ("%s: not a CLAP plug-in this host can load\n", argv[1]);
        return 1;
    }
    std::printf ("%s: %s (%s) %s\n", argv[1], host.descriptor()->name, host.descriptor()->id, host.descriptor()->version);
    ClapHost::Instance instance (host);
    if (! instance.created() || ! instance.activate (48000.0, 512))
    {
        std::printf ("the plug-in did not start\n");
        return 1;
    }
    const auto* params = instance.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    std::printf ("%u parameters\n", params != nullptr ? params->count (instance.clap()) : 0u);

    const double tone = 10.0 * std::log10 (0.125); // a sine of amplitude 0.5
    const double atDefaults = levelThrough (instance);
    // Only the compressed bands heard, every one at full level and -40 dB threshold.
    instance.set ("dry", -40.0);
    for (int band = 1; band <= 5; ++band)
    {
        instance.set ("thr" + std::to_string (band), -40.0);
        instance.set ("lvl" + std::to_string (band), 0.0);
    }
    const double compressed = levelThrough (instance);
    std::printf ("a 1 kHz tone at %.2f dBFS: %.2f dBFS at the defaults, %.2f dBFS compressed (the bands alone, thresholds at -40 dB)\n",
                 tone, atDefaults, compressed);
    const bool ok = std::abs (atDefaults - tone) < 0.1 && compressed < atDefaults - 6.0;
    std::printf ("%s\n", ok ? "ok" : "NOT as expected");
    return ok ? 0 : 1;
}
