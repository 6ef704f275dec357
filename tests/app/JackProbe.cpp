// A JACK client that feeds another client's two inputs and listens to its two outputs, as
// a studio patchbay would. Usage:
//   braidwell_jack_probe roundtrip CLIENT SECONDS
//       plays a 1 kHz sine at -6 dBFS into CLIENT and prints the RMS levels in dBFS of
//       what it sent and of what came back over the second half: "sent -9.03 back -29.5"
//   braidwell_jack_probe play CLIENT FILE.wav SECONDS
//       loops a 32-bit float stereo WAV file into CLIENT for SECONDS
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int kChannels = 2;

struct Probe
{
    jack_client_t* client = nullptr;
    jack_port_t* out[kChannels] {};
    jack_port_t* in[kChannels] {};
    std::vector<float> source; // interleaved stereo, looped; empty for the sine
    size_t sourcePos = 0;
    double phase = 0.0;
    double sampleRate = 48000.0;
    // What came back, channel 0 then 1, preallocated: the callback never allocates.
    std::vector<float> recorded[kChannels];
    std::atomic<size_t> recordedFrames { 0 };
    std::atomic<bool> recording { false };
};

int process (jack_nframes_t frames, void* arg)
{
    auto& p = *static_cast<Probe*> (arg);
    float* outs[kChannels];
    const float* ins[kChannels];
    for (int c = 0; c < kChannels; ++c)
    {
        outs[c] = static_cast<float*> (jack_port_get_buffer (p.out[c], frames));
        ins[c] = static_cast<const float*> (jack_port_get_buffer (p.in[c], frames));
    }
    for (jack_nframes_t i = 0; i < frames; ++i)
    {
        if (p.source.empty())
        {
            const auto v = static_cast<float> (0.5 * std::sin (p.phase));
            p.phase += 2.0 * M_PI * 1000.0 / p.sampleRate;
            outs[0][i] = outs[1][i] = v;
        }
        else
        {
            outs[0][i] = p.source[p.sourcePos];
            outs[1][i] = p.source[p.sourcePos + 1];
            p.sourcePos = (p.sourcePos + 2) % p.source.size();
        }
    }
    if (p.recording.load())
    {
        const size_t at = p.recordedFrames.load();
        const size_t n = std::min<size_t> (frames, p.recorded[0].size() - at);
        for (int c = 0; c < kChannels; ++c)
            std::memcpy (p.recorded[c].data() + at, ins[c], n * sizeof (float));
        p.recordedFrames.store (at + n);
    }
    return 0;
}

// The client's audio ports in one direction. A client registers its ports one by one and
// a busy machine can leave a gap between them, so this waits for as many as expected (or
// gives up after 30 s and returns what there is).
std::vector<std::string> portsOf (jack_client_t* client, const std::string& name, unsigned long direction, size_t expected)
{
    const std::string pattern = "^" + name + ":";
    std::vector<std::string> result;
    for (int attempt = 0; attempt < 300; ++attempt)
    {
        result.clear();
        if (const char** ports = jack_get_ports (client, pattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, direction))
        {
            for (int i = 0; ports[i] != nullptr; ++i)
                result.push_back (ports[i]);
            jack_free (ports);
        }
        if (result.size() >= expected)
            break;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    return result;
}

bool readFloatWav (const char* path, std::vector<float>& samples)
{
    std::ifstream file (path, std::ios::binary);
    std::vector<char> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    uint16_t format = 0, channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        uint32_t size = 0;
        std::memcpy (&size, &bytes[at + 4], 4);
        const std::string id (&bytes[at], 4);
        if (id == "fmt " && size >= 16)
        {
            std::memcpy (&format, &bytes[at + 8], 2);
            std::memcpy (&channels, &bytes[at + 10], 2);
            std::memcpy (&bits, &bytes[at + 22], 2);
        }
        else if (id == "data" && (format == 3 || format == 0xfffe) && channels == kChannels && bits == 32)
        {
            samples.resize (std::min<size_t> (size, bytes.size() - at - 8) / sizeof (float));
            std::memcpy (samples.data(), &bytes[at + 8], samples.size() * sizeof (float));
            return samples.size() >= kChannels;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

double rmsDb (const float* v, size_t n)
{
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i)
        sum += (double) v[i] * v[i];
    return n == 0 || sum <= 0.0 ? -200.0 : 10.0 * std::log10 (sum / (double) n);
}
} // namespace

int main (int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool roundTrip = mode == "roundtrip" && argc == 4;
    if (! roundTrip && ! (mode == "play" && argc == 5))
    {
        std::fprintf (stderr, "usage: braidwell_jack_probe roundtrip CLIENT SECONDS | play CLIENT FILE.wav SECONDS\n");
        return 2;
    }
    const std::string target = argv[2];
    const double seconds = std::atof (argv[roundTrip ? 3 : 4]);

    Probe p;
    if (! roundTrip && ! readFloatWav (argv[3], p.source))
    {
        std::fprintf (stderr, "%s: not a 32-bit float stereo WAV file\n", argv[3]);
        return 2;
    }

    jack_status_t status {};
    p.client = jack_client_open ("braidwell_probe", JackNoStartServer, &status);
    if (p.client == nullptr)
    {
        std::fprintf (stderr, "no JACK server (status 0x%x)\n", (unsigned) status);
        return 1;
    }
    p.sampleRate = jack_get_sample_rate (p.client);
    const auto frames = (size_t) (seconds * p.sampleRate);
    for (int c = 0; c < kChannels; ++c)
    {
        const auto n = std::to_string (c + 1);
        p.out[c] = jack_port_register (p.client, ("out_" + n).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        p.in[c] = jack_port_register (p.client, ("in_" + n).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        p.recorded[c].assign (frames + 1, 0.0f);
    }
    jack_set_process_callback (p.client, process, &p);
    if (jack_activate (p.client) != 0)
        return 1;

    const auto targetInputs = portsOf (p.client, target, JackPortIsInput, kChannels);
    const auto targetOutputs = portsOf (p.client, target, JackPortIsOutput, kChannels);
    std::printf ("%s has %zu audio inputs and %zu audio outputs\n", target.c_str(), targetInputs.size(), targetOutputs.size());
    if (targetInputs.size() != kChannels || targetOutputs.size() != kChannels)
        return 1;
    for (int c = 0; c < kChannels; ++c)
    {
        if (jack_connect (p.client, jack_port_name (p.out[c]), targetInputs[(size_t) c].c_str()) != 0
            || jack_connect (p.client, targetOutputs[(size_t) c].c_str(), jack_port_name (p.in[c])) != 0)
            return 1;
    }
    // Tells a waiting script that the sound now flows.
    std::printf ("connected\n");
    std::fflush (stdout);

    p.recording.store (roundTrip);
    // JACK's dummy driver keeps time by the clock only as far as the machine keeps up: a
    // busy one (builds beside the tests) runs it slower, so allow twice the time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds * 2.0 + 1.0);
    while ((roundTrip ? p.recordedFrames.load() < frames : true) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    jack_deactivate (p.client);
    jack_client_close (p.client);

    if (roundTrip)
    {
        // The second half: the compressor has settled and the sine is steady.
        const size_t got = p.recordedFrames.load(), half = got / 2;
        double back = -200.0;
        for (int c = 0; c < kChannels; ++c)
            back = std::max (back, rmsDb (p.recorded[c].data() + half, got - half));
        std::printf ("sent %.2f back %.2f over %zu frames\n", 20.0 * std::log10 (0.5 / std::sqrt (2.0)), back, got - half);
        return got >= frames ? 0 : 1;
    }
    return 0;
}
