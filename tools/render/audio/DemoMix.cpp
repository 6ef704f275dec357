#include "DemoMix.h"

#include <cmath>

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kBeat = 0.5; // 120 beats per minute
constexpr float kPeak = 0.5f; // about -6 dBFS, leaving the parallel mix room

// A fixed linear congruential generator: the noise, and so the file, never changes.
class Noise
{
public:
    float next()
    {
        state = state * 1664525u + 1013904223u;
        return (float) (state >> 8) / (float) (1u << 23) - 1.0f;
    }

private:
    juce::uint32 state = 0x5eed1234u;
};

double kick (double t)
{
    const double sinceHit = std::fmod (t, kBeat);
    // A falling pitch sweep gives the click and the boom; the phase is the sweep's integral.
    const double phase = 50.0 * sinceHit + 100.0 * 0.04 * (1.0 - std::exp (-sinceHit / 0.04));
    return 0.9 * std::exp (-sinceHit / 0.22) * std::sin (kTwoPi * phase);
}

double bass (double t)
{
    static constexpr double kNotes[] = { 55.0, 65.41, 49.0, 41.2 };
    const double note = kNotes[(int) (t / (2.0 * kBeat)) % 4];
    const double sinceNote = std::fmod (t, 2.0 * kBeat);
    double value = 0.0;
    for (int harmonic = 1; harmonic <= 10; ++harmonic)
        value += std::sin (kTwoPi * note * harmonic * t) / harmonic;
    const double envelope = std::min (1.0, sinceNote / 0.01) * std::exp (-sinceNote / 0.8);
    return 0.3 * envelope * value;
}

double pad (double t, double detune)
{
    static constexpr double kChord[] = { 220.0, 261.63, 329.63, 392.0 };
    double value = 0.0;
    for (const double root : kChord)
        for (int harmonic = 1; harmonic <= 14; ++harmonic)
            value += std::sin (kTwoPi * root * detune * harmonic * t + harmonic) / std::pow (harmonic, 1.1);
    const double swell = 0.6 + 0.4 * std::sin (kTwoPi * 0.25 * t);
    return 0.06 * std::min (1.0, t / 0.5) * swell * value;
}

// Differenced noise leans towards the top octaves, where the hats live.
class HiHat
{
public:
    double next (double t)
    {
        const double step = kBeat / 4.0;
        const double sinceHit = std::fmod (t, step);
        const bool accent = ((int) (t / step) % 2) == 1;
        const float white = noise.next();
        const float bright = white - previous;
        previous = white;
        return (accent ? 0.35 : 0.18) * std::exp (-sinceHit / 0.03) * bright;
    }

private:
    Noise noise;
    float previous = 0.0f;
};
} // namespace

AudioData DemoMix::make()
{
    const int length = (int) (kSampleRate * kSeconds);
    AudioData mix;
    mix.sampleRate = kSampleRate;
    mix.samples.setSize (2, length);
    auto* left = mix.samples.getWritePointer (0);
    auto* right = mix.samples.getWritePointer (1);

    HiHat hats;
    for (int i = 0; i < length; ++i)
    {
        const double t = i / kSampleRate;
        const double centre = kick (t) + bass (t);
        const double hat = hats.next (t);
        left[i] = (float) (centre + pad (t, 0.997) + 0.8 * hat);
        right[i] = (float) (centre + pad (t, 1.003) + 1.0 * hat);
    }

    const float peak = std::max (mix.samples.getMagnitude (0, 0, length), mix.samples.getMagnitude (1, 0, length));
    if (peak > 0.0f)
        mix.samples.applyGain (kPeak / peak);
    return mix;
}

juce::StringArray DemoMix::settings()
{
    return { "thr1=-20", "thr2=-28", "thr3=-38", "thr4=-38", "thr5=-27",
             "lvl1=0",   "lvl2=0",   "lvl3=0",   "lvl4=0",   "lvl5=0",
             "ratio=4",  "dry=-6",   "out=-3" };
}
