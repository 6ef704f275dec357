// Our BS.1770 / EBU R 128 meter against libebur128 (the reference library, in its exact
// mode) and ffmpeg's ebur128 filter (for the range, which libebur128 takes from fewer
// short-term values than Tech 3342 now asks), over a table of signals: tones at several rates, noise,
// programme-like material with loud and quiet passages, and silence the gates must drop.
#include "AllocationCounter.h"
#include "LoudnessMeter.h"
#include "TemporaryFolder.h"
#include "TestAudio.h"

#include <ebur128.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

// A namespace of its own: the test files are built together, and the true-peak test's
// names are alike.
namespace loudnessmetertest
{
constexpr double kPi = 3.14159265358979323846;

struct Signal
{
    double rate;
    std::vector<std::vector<float>> channels;
    int length() const { return (int) channels.front().size(); }
};

// dbfs: the sine's peak; seconds of it.
void appendSine (Signal& s, double hz, double dbfs, double seconds)
{
    const auto amplitude = std::pow (10.0, dbfs / 20.0);
    const auto n = (size_t) std::lround (seconds * s.rate);
    for (size_t c = 0; c < s.channels.size(); ++c)
        for (size_t i = 0; i < n; ++i)
            s.channels[c].push_back ((float) (amplitude * std::sin (2.0 * kPi * hz * (double) i / s.rate + (double) c)));
}

void appendNoise (Signal& s, double dbfs, double seconds, unsigned seed)
{
    std::mt19937 random (seed);
    std::normal_distribution<float> normal (0.0f, (float) std::pow (10.0, dbfs / 20.0));
    const auto n = (size_t) std::lround (seconds * s.rate);
    for (auto& channel : s.channels)
        for (size_t i = 0; i < n; ++i)
            channel.push_back (normal (random));
}

Signal make (double rate, int channels, const std::function<void (Signal&)>& fill)
{
    Signal s { rate, std::vector<std::vector<float>> ((size_t) channels) };
    fill (s);
    return s;
}

struct Reading
{
    double integrated = 0.0, range = 0.0, momentary = 0.0, shortTerm = 0.0;
};

Reading ours (const Signal& s, int block)
{
    LoudnessMeter meter;
    meter.prepare (s.rate, (int) s.channels.size());
    std::vector<const float*> at (s.channels.size());
    for (int start = 0; start < s.length(); start += block)
    {
        for (size_t c = 0; c < at.size(); ++c)
            at[c] = s.channels[c].data() + start;
        meter.add (at.data(), std::min (block, s.length() - start));
    }
    return { meter.integratedLufs().value_or (-999.0), meter.rangeLu().value_or (-999.0), meter.momentaryLufs().value_or (-999.0),
             meter.shortTermLufs().value_or (-999.0) };
}

Reading reference (const Signal& s)
{
    auto* state = ebur128_init ((unsigned) s.channels.size(), (unsigned long) s.rate,
                                EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA);
    std::vector<float> interleaved (s.channels.size() * (size_t) s.length());
    for (size_t c = 0; c < s.channels.size(); ++c)
        for (int i = 0; i < s.length(); ++i)
            interleaved[(size_t) i * s.channels.size() + c] = s.channels[c][(size_t) i];
    ebur128_add_frames_float (state, interleaved.data(), (size_t) s.length());
    Reading r;
    ebur128_loudness_global (state, &r.integrated);
    ebur128_loudness_range (state, &r.range);
    ebur128_loudness_momentary (state, &r.momentary);
    ebur128_loudness_shortterm (state, &r.shortTerm);
    ebur128_destroy (&state);
    return r;
}

// ffmpeg's ebur128 filter on the signal written as a float WAV: its summary's I and LRA.
Reading ffmpeg (const Signal& s)
{
    ScratchFolder folder;
    juce::AudioBuffer<float> audio ((int) s.channels.size(), s.length());
    for (size_t c = 0; c < s.channels.size(); ++c)
        audio.copyFrom ((int) c, 0, s.channels[c].data(), s.length());
    const auto wav = folder.file ("signal.wav"), log = folder.file ("log.txt");
    testaudio::writeWav (wav, audio, s.rate);
    const auto command = "ffmpeg -nostdin -nostats -i " + wav.getFullPathName().quoted() + " -af ebur128 -f null - 2> "
                         + log.getFullPathName().quoted();
    EXPECT_EQ (std::system (command.toRawUTF8()), 0);
    const auto summary = log.loadFileAsString().fromLastOccurrenceOf ("Summary:", false, false);
    Reading r;
    r.integrated = summary.fromFirstOccurrenceOf ("I:", false, false).trim().getDoubleValue();
    r.range = summary.fromFirstOccurrenceOf ("LRA:", false, false).trim().getDoubleValue();
    return r;
}

struct Case
{
    const char* name;
    Signal signal;
    // Steps from silence to sound put the references' range apart from the standard's:
    // ffmpeg counts short-term windows from the first sample (before 3 s, part silence),
    // libebur128 takes one window a second.
    bool rangeAsTheReferences = true;
};

std::vector<Case> cases()
{
    std::vector<Case> table;
    for (const double rate : { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        table.push_back ({ "sine 997 Hz at -20 dBFS", make (rate, 2, [] (Signal& s) { appendSine (s, 997.0, -20.0, 6.0); }) });
    table.push_back ({ "mono sine 100 Hz", make (48000.0, 1, [] (Signal& s) { appendSine (s, 100.0, -12.0, 6.0); }) });
    table.push_back ({ "sine 10 kHz", make (44100.0, 2, [] (Signal& s) { appendSine (s, 10000.0, -18.0, 6.0); }) });
    table.push_back ({ "white noise", make (48000.0, 2, [] (Signal& s) { appendNoise (s, -24.0, 10.0, 1); }) });
    // Loud and quiet passages: what the range is for.
    table.push_back ({ "programme-like", make (44100.0, 2, [] (Signal& s) {
                           for (int section = 0; section < 6; ++section)
                           {
                               appendNoise (s, -18.0 - 4.0 * (section % 3), 4.0, (unsigned) section);
                               appendSine (s, 220.0 * (section + 1), -14.0 - 3.0 * (section % 2), 3.0);
                           }
                       }) });
    // Silence between tones: the absolute gate drops it, the integrated reading is the tones'.
    table.push_back ({ "gated silence", make (48000.0, 2, [] (Signal& s) {
                           appendSine (s, 997.0, -23.0, 5.0);
                           appendSine (s, 997.0, -200.0, 20.0);
                           appendSine (s, 997.0, -23.0, 5.0);
                       }),
                       false });
    return table;
}

TEST (LoudnessMeter, AgreesWithLibebur128AndFfmpegOverATableOfSignals)
{
    for (const auto& [name, signal, rangeAsTheReferences] : cases())
    {
        SCOPED_TRACE (juce::String (name) + " at " + juce::String (signal.rate) + " Hz");
        const auto measured = ours (signal, 512), expected = reference (signal), filter = ffmpeg (signal);
        EXPECT_NEAR (measured.integrated, expected.integrated, 0.1);
        EXPECT_NEAR (measured.momentary, expected.momentary, 0.1);
        EXPECT_NEAR (measured.shortTerm, expected.shortTerm, 0.1);
        // ffmpeg prints one decimal. The range follows Tech 3342 as ffmpeg does (a
        // short-term value every 100 ms); libebur128 takes one a second.
        EXPECT_NEAR (measured.integrated, filter.integrated, 0.1 + 0.05);
        if (rangeAsTheReferences)
        {
            EXPECT_NEAR (measured.range, filter.range, 0.1 + 0.05);
        }
    }
}

TEST (LoudnessMeter, KnownValuesBlockSplitsAndTheGates)
{
    // BS.1770's own check: a 997 Hz sine at 0 dBFS on one channel reads -3.01 LUFS.
    const auto full = make (48000.0, 1, [] (Signal& s) { appendSine (s, 997.0, 0.0, 5.0); });
    EXPECT_NEAR (ours (full, 480).integrated, -3.01, 0.01);

    // However the stream is cut into blocks, the readings are the same.
    const auto programme = cases()[cases().size() - 2].signal;
    const auto a = ours (programme, 1), b = ours (programme, 4096), c = ours (programme, 333);
    for (const auto& other : { b, c })
    {
        EXPECT_NEAR (other.integrated, a.integrated, 1e-9);
        EXPECT_NEAR (other.range, a.range, 1e-9);
        EXPECT_NEAR (other.shortTerm, a.shortTerm, 1e-9);
    }

    // Silence alone gives no reading at all; a NaN reads as silence and the meter goes on.
    LoudnessMeter meter;
    meter.prepare (48000.0, 2);
    std::vector<float> quiet (48000, 0.0f), bad (48000, 0.0f);
    bad[100] = std::nanf ("");
    const float* silence[] = { quiet.data(), quiet.data() };
    const float* broken[] = { bad.data(), quiet.data() };
    for (int second = 0; second < 5; ++second)
        meter.add (second == 2 ? broken : silence, 48000);
    EXPECT_FALSE (meter.integratedLufs());
    EXPECT_FALSE (meter.rangeLu());
    EXPECT_FALSE (meter.momentaryLufs());

    // Below 8 kHz there is no K-weighting: nothing is measured.
    meter.prepare (4000.0, 2);
    EXPECT_FALSE (meter.isMeasuring());
}

// A NaN or an infinity anywhere in a block (a sample read one by one or four at a time)
// reads as a silent sample, through a lone stereo meter and through the pair an input and
// an output meter share.
TEST (LoudnessMeter, ANonFiniteSampleReadsAsSilenceAloneAndInAPair)
{
    auto clean = make (48000.0, 2, [] (Signal& s) { appendNoise (s, -20.0, 4.0, 7); });
    auto broken = clean;
    const float bad[] = { std::nanf (""), INFINITY, -INFINITY };
    for (size_t i = 0; i < 30; ++i)
    {
        const auto at = 1000 + i * 4801; // every position within a group of four, and the odd block end
        broken.channels[i % 2][at] = bad[i % 3];
        clean.channels[i % 2][at] = 0.0f;
    }
    const auto expected = ours (clean, 4096);
    const auto alone = ours (broken, 1023);
    EXPECT_NEAR (alone.integrated, expected.integrated, 1e-9);
    EXPECT_NEAR (alone.momentary, expected.momentary, 1e-9);

    LoudnessMeter first, second;
    for (auto* meter : { &first, &second })
        meter->prepare (48000.0, 2);
    for (int start = 0; start < clean.length(); start += 1023)
    {
        const auto n = std::min (1023, clean.length() - start);
        const float* a[] = { broken.channels[0].data() + start, broken.channels[1].data() + start };
        const float* b[] = { clean.channels[0].data() + start, clean.channels[1].data() + start };
        LoudnessMeter::addBoth (first, a, second, b, n);
    }
    ASSERT_TRUE (first.integratedLufs() && second.integratedLufs());
    EXPECT_EQ (*first.integratedLufs(), *second.integratedLufs());
    EXPECT_NEAR (*first.integratedLufs(), expected.integrated, 1e-6);
    EXPECT_EQ (*first.momentaryLufs(), *second.momentaryLufs());
}

TEST (LoudnessMeter, MeasuresAndResetsWithoutAllocating)
{
    const auto programme = cases()[cases().size() - 2].signal;
    LoudnessMeter meter;
    meter.prepare (programme.rate, 2);
    const float* at[] = { programme.channels[0].data(), programme.channels[1].data() };
    AllocationCounter allocations;
    for (int i = 0; i < 3; ++i)
    {
        meter.add (at, programme.length());
        [[maybe_unused]] const auto readings
            = meter.integratedLufs().value_or (0.0) + meter.rangeLu().value_or (0.0) + meter.shortTermLufs().value_or (0.0);
        meter.reset();
    }
    EXPECT_EQ (allocations.count(), 0);
}
} // namespace loudnessmetertest
