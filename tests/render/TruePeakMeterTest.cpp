#include "TruePeakMeter.h"

#include <ebur128.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kBlock = 512;

using Signal = std::vector<float>;

double decibels (double linear)
{
    return 20.0 * std::log10 (linear);
}

double samplePeak (const Signal& x)
{
    double peak = 0.0;
    for (const float s : x)
        peak = std::max (peak, std::fabs (static_cast<double> (s)));
    return peak;
}

// ---- The meter under test -----------------------------------------------------------

double measure (const std::vector<Signal>& channels, int blockSize, int maxBlockSize)
{
    TruePeakMeter meter (static_cast<int> (channels.size()), maxBlockSize);
    const auto length = static_cast<int> (channels.front().size());
    std::vector<const float*> pointers (channels.size());
    for (int start = 0; start < length; start += blockSize)
    {
        for (std::size_t c = 0; c < channels.size(); ++c)
            pointers[c] = channels[c].data() + start;
        meter.add (pointers.data(), std::min (blockSize, length - start));
    }
    return meter.peak();
}

double measure (const std::vector<Signal>& channels)
{
    return measure (channels, kBlock, kBlock);
}

// ---- Straightforward model of the same filter, the oracle for exactness -------------
// Whole signal at once, in double, no history carried, no chunks: what the meter must
// reproduce to float precision however it is fed. Its own copy of the published table,
// so a typo in the meter's cannot hide.

constexpr std::array<std::array<double, 12>, 2> kPublished { {
    { 0.0017089843750, 0.0109863281250, -0.0196533203125, 0.0332031250000, -0.0594482421875, 0.1373291015625,
      0.9721679687500, -0.1022949218750, 0.0476074218750, -0.0266113281250, 0.0148925781250, -0.0083007812500 },
    { -0.0291748046875, 0.0292968750000, -0.0517578125000, 0.0891113281250, -0.1665039062500, 0.4650878906250,
      0.7797851562500, -0.2003173828125, 0.1015625000000, -0.0582275390625, 0.0330810546875, -0.0189208984375 },
} };

double tap (int phase, int k)
{
    // Phases 2 and 3 are phases 1 and 0 reversed.
    const auto row = static_cast<std::size_t> (phase < 2 ? phase : 3 - phase);
    const auto column = static_cast<std::size_t> (phase < 2 ? k : 11 - k);
    return kPublished[row][column];
}

double modelPeak (const Signal& x)
{
    double peak = samplePeak (x);
    const auto length = static_cast<long> (x.size());
    for (long n = 0; n < length; ++n)
        for (int phase = 0; phase < 4; ++phase)
        {
            double y = 0.0;
            for (int k = 0; k < 12; ++k)
            {
                const long i = n - 11 + k; // silence before the first sample
                if (i >= 0)
                    y += tap (phase, k) * static_cast<double> (x[static_cast<std::size_t> (i)]);
            }
            peak = std::max (peak, std::fabs (y));
        }
    return peak;
}

// ---- libebur128, what the renderer used until now -----------------------------------

double libebur128Peak (const std::vector<Signal>& channels, unsigned long rate)
{
    const auto count = channels.size();
    const auto frames = channels.front().size();
    Signal interleaved (count * frames);
    for (std::size_t c = 0; c < count; ++c)
        for (std::size_t i = 0; i < frames; ++i)
            interleaved[i * count + c] = channels[c][i];

    auto* state = ebur128_init (static_cast<unsigned> (count), rate, EBUR128_MODE_TRUE_PEAK);
    EXPECT_NE (state, nullptr);
    if (state == nullptr)
        return -1.0;
    ebur128_add_frames_float (state, interleaved.data(), frames);
    double peak = 0.0;
    for (unsigned c = 0; c < count; ++c)
    {
        double value = 0.0;
        EXPECT_EQ (ebur128_true_peak (state, c, &value), EBUR128_SUCCESS);
        peak = std::max (peak, value);
    }
    ebur128_destroy (&state);
    return peak;
}

// ---- Signals, one second each --------------------------------------------------------

// Tones fade in over 10 ms: a tone switched on at full level is a step, and the ringing
// of the step, not the tone, would set the reading.
Signal sine (double rate, double hz, double degrees, double amplitude)
{
    const auto length = static_cast<std::size_t> (rate);
    const auto fade = static_cast<std::size_t> (rate / 100.0);
    Signal x (length);
    for (std::size_t i = 0; i < length; ++i)
    {
        const double t = static_cast<double> (i);
        const double gain = i < fade ? 0.5 - 0.5 * std::cos (kPi * t / static_cast<double> (fade)) : 1.0;
        x[i] = static_cast<float> (gain * amplitude * std::sin (2.0 * kPi * hz * t / rate + degrees * kPi / 180.0));
    }
    return x;
}

Signal whiteNoise (double rate, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    Signal x (static_cast<std::size_t> (rate));
    for (auto& s : x)
        s = uniform (random);
    return x;
}

Signal impulse (double rate)
{
    Signal x (static_cast<std::size_t> (rate), 0.0f);
    x[1000] = 0.8f;
    return x;
}

Signal square (double rate)
{
    Signal x (static_cast<std::size_t> (rate));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = std::sin (2.0 * kPi * 1000.0 * static_cast<double> (i) / rate) >= 0.0 ? 1.0f : -1.0f;
    return x;
}

Signal constant (double rate, float level)
{
    Signal x (static_cast<std::size_t> (rate), level);
    const auto fade = static_cast<std::size_t> (rate / 100.0); // as for tones: no step at the start
    for (std::size_t i = 0; i < fade; ++i)
        x[i] = static_cast<float> (level * (0.5 - 0.5 * std::cos (kPi * static_cast<double> (i) / static_cast<double> (fade))));
    return x;
}

struct PeakCase
{
    const char* name;
    std::function<Signal (double)> make;
    std::optional<double> vsLibebur128Db; // largest difference allowed; none: at least as high
    double overSamplePeakDb; // the reading must be at least this far above the sample peak
};

// The two meters use different interpolation filters. On these tones they agree within
// 0.1 dB. Above about 0.375 fs libebur128's filter rolls off (-0.44 dB at 0.4 fs) while
// ours stays flat, so near Nyquist we only ask to read at least as high. Full-band noise
// puts real energy where the filters differ, and at 96 kHz libebur128 oversamples only
// 2x: there the two differ by up to ~0.6 dB, so that row is a sanity bound; the filter
// model above is what pins our reading down exactly.
const std::vector<PeakCase> kPeakCases {
    { "sine 997 Hz", [] (double fs) { return sine (fs, 997.0, 0.0, 0.5); }, 0.1, 0.0 },
    { "sine fs/4 at 45 degrees", [] (double fs) { return sine (fs, fs / 4.0, 45.0, 0.9); }, 0.1, 2.9 },
    { "sine 0.35 fs at 45 degrees", [] (double fs) { return sine (fs, 0.35 * fs, 45.0, 0.5); }, 0.1, 0.05 },
    { "sine near Nyquist, 0.4 fs", [] (double fs) { return sine (fs, 0.4 * fs, 0.0, 0.5); }, std::nullopt, 0.4 },
    { "white noise", [] (double fs) { return whiteNoise (fs, 7); }, 1.0, 2.0 },
    { "impulse", impulse, 0.1, 0.0 },
    { "full-scale square 1 kHz", square, 0.1, 1.9 },
    { "silence", [] (double fs) { return Signal (static_cast<std::size_t> (fs), 0.0f); }, 0.0, 0.0 },
    { "DC", [] (double fs) { return constant (fs, 0.5f); }, 0.1, 0.0 },
};

constexpr std::array<double, 3> kRates { 44100.0, 48000.0, 96000.0 };

TEST (TruePeakMeter, MatchesTheFilterModelAndLibebur128AndIsNeverBelowTheSamplePeak)
{
    for (const double rate : kRates)
        for (const auto& c : kPeakCases)
        {
            SCOPED_TRACE (std::string (c.name) + " at " + std::to_string (static_cast<int> (rate)) + " Hz");
            const Signal x = c.make (rate);
            const double ours = measure ({ x });
            const double sample = samplePeak (x);
            const double reference = libebur128Peak ({ x }, static_cast<unsigned long> (rate));

            EXPECT_GE (ours, sample);
            EXPECT_NEAR (ours, modelPeak (x), 1e-5 * std::max (1.0, ours));

            if (sample == 0.0)
            {
                EXPECT_EQ (ours, 0.0);
                EXPECT_EQ (reference, 0.0);
                continue;
            }
            EXPECT_GE (decibels (ours) - decibels (sample), c.overSamplePeakDb);
            if (c.vsLibebur128Db)
                EXPECT_NEAR (decibels (ours), decibels (reference), *c.vsLibebur128Db);
            else
                EXPECT_GE (decibels (ours), decibels (reference));
        }
}

TEST (TruePeakMeter, NearNyquistToneReadsCloseToItsAmplitude)
{
    // The tone's real peak is 0.5; libebur128 reads it 0.4-0.6 dB low.
    for (const double rate : kRates)
    {
        SCOPED_TRACE (rate);
        EXPECT_NEAR (decibels (measure ({ sine (rate, 0.4 * rate, 0.0, 0.5) })), decibels (0.5), 0.2);
    }
}

TEST (TruePeakMeter, StereoReadsTheLouderChannelWhicheverItIs)
{
    constexpr double rate = 48000.0;
    const Signal quiet = sine (rate, 997.0, 0.0, 0.3);
    const Signal loud = sine (rate, rate / 4.0, 45.0, 0.6); // peaks between samples
    const double loudAlone = measure ({ loud });
    ASSERT_GT (decibels (loudAlone), decibels (samplePeak (loud)) + 2.9);

    for (const auto& pair : { std::vector<Signal> { quiet, loud }, std::vector<Signal> { loud, quiet } })
    {
        const double ours = measure (pair);
        EXPECT_EQ (ours, loudAlone);
        EXPECT_NEAR (decibels (ours), decibels (libebur128Peak (pair, 48000)), 0.1);
    }
}

TEST (TruePeakMeter, BlockSplitDoesNotChangeTheResult)
{
    // Noise: inter-sample peaks land on every kind of block boundary.
    const Signal x = whiteNoise (48000.0, 11);
    const double whole = measure ({ x }, 512, 512);
    EXPECT_EQ (measure ({ x }, 1, 512), whole);
    EXPECT_EQ (measure ({ x }, 7, 512), whole);
    EXPECT_EQ (measure ({ x }, 1000, 64), whole); // blocks over the stated maximum are split
    EXPECT_NEAR (whole, modelPeak (x), 1e-5);
}

TEST (TruePeakMeter, NonFiniteSamplesReadAsSilence)
{
    constexpr double rate = 48000.0;
    const Signal clean = sine (rate, rate / 4.0, 45.0, 0.9);
    Signal dirty = clean, zeroed = clean;
    const std::size_t bad[] = { 3, 20000, 20001, 30000 }; // in the fade-in and in the tone
    for (const std::size_t i : bad)
        zeroed[i] = 0.0f;
    dirty[bad[0]] = std::numeric_limits<float>::infinity();
    dirty[bad[1]] = std::numeric_limits<float>::quiet_NaN();
    dirty[bad[2]] = std::numeric_limits<float>::infinity();
    dirty[bad[3]] = -std::numeric_limits<float>::infinity();

    const double ours = measure ({ dirty });
    EXPECT_TRUE (std::isfinite (ours));
    EXPECT_EQ (ours, measure ({ zeroed }));
    EXPECT_NEAR (ours, modelPeak (zeroed), 1e-5);
}

// ---- ffmpeg, an independent meter that oversamples with its own resampler ----------

void writeFloatWav (const std::filesystem::path& path, const Signal& x, unsigned rate)
{
    std::ofstream out (path, std::ios::binary);
    const auto put = [&out] (std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put (static_cast<char> ((value >> (8 * i)) & 0xffu));
    };
    const auto dataBytes = static_cast<std::uint32_t> (x.size() * 4);
    out.write ("RIFF", 4);
    put (36 + dataBytes, 4);
    out.write ("WAVEfmt ", 8);
    put (16, 4);
    put (3, 2); // IEEE float
    put (1, 2); // mono
    put (rate, 4);
    put (rate * 4, 4);
    put (4, 2);
    put (32, 2);
    out.write ("data", 4);
    put (dataBytes, 4);
    for (const float s : x)
    {
        std::uint32_t bits = 0;
        static_assert (sizeof (bits) == sizeof (s));
        std::memcpy (&bits, &s, sizeof (bits));
        put (bits, 4);
    }
}

double ffmpegTruePeakDb (const std::filesystem::path& file)
{
    const std::string command = "ffmpeg -hide_banner -nostats -i '" + file.string() + "' -af ebur128=peak=true -f null - 2>&1";
    std::string text;
    if (FILE* pipe = popen (command.c_str(), "r"))
    {
        char buffer[4096];
        while (std::fgets (buffer, sizeof (buffer), pipe) != nullptr)
            text += buffer;
        pclose (pipe);
    }
    // The summary at the end: "True peak:" then "Peak: -0.9 dBFS".
    const auto summary = text.rfind ("Summary:");
    const auto label = summary == std::string::npos ? summary : text.find ("Peak:", summary);
    EXPECT_NE (label, std::string::npos) << text;
    if (label == std::string::npos)
        return std::numeric_limits<double>::quiet_NaN();
    return std::strtod (text.c_str() + label + 5, nullptr);
}

TEST (TruePeakMeter, AgreesWithFfmpeg)
{
    const auto folder = std::filesystem::temp_directory_path() / ("truepeak-test-" + std::to_string (::getpid()));
    std::filesystem::create_directories (folder);

    struct FileCase
    {
        const char* name;
        unsigned rate;
        Signal x;
    };
    const std::vector<FileCase> files {
        { "sine997.wav", 44100, sine (44100.0, 997.0, 0.0, 0.5) },
        { "quarter45.wav", 48000, sine (48000.0, 12000.0, 45.0, 0.9) },
        { "quarter45-96k.wav", 96000, sine (96000.0, 24000.0, 45.0, 0.9) },
    };
    for (const auto& f : files)
    {
        SCOPED_TRACE (f.name);
        const auto path = folder / f.name;
        writeFloatWav (path, f.x, f.rate);
        // ffmpeg prints one decimal.
        EXPECT_NEAR (decibels (measure ({ f.x })), ffmpegTruePeakDb (path), 0.1);
    }
    std::filesystem::remove_all (folder);
}
} // namespace
