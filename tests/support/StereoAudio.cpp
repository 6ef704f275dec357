#include "StereoAudio.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace stereo
{
Audio testSignal (double seconds, double sampleRate)
{
    Audio s;
    std::uint32_t noise = 12345;
    for (int i = 0; i < (int) (seconds * sampleRate); ++i)
    {
        noise = noise * 1664525u + 1013904223u;
        const float n = ((float) (noise >> 8) / 16777216.0f - 0.5f) * 0.4f;
        const float tone = 0.5f * (float) std::sin (2.0 * M_PI * 180.0 * i / sampleRate);
        s.left.push_back (tone + n);
        s.right.push_back (0.6f * tone - n);
    }
    return s;
}

Audio sine (double seconds, double sampleRate, double frequency, float amplitude)
{
    Audio s;
    for (int i = 0; i < (int) (seconds * sampleRate); ++i)
    {
        const float x = amplitude * (float) std::sin (2.0 * M_PI * frequency * i / sampleRate);
        s.left.push_back (x);
        s.right.push_back (x);
    }
    return s;
}

float largestDifference (const Audio& a, const Audio& b)
{
    if (a.size() != b.size())
        return INFINITY;
    float worst = 0.0f;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max ({ worst, std::abs (a.left[i] - b.left[i]), std::abs (a.right[i] - b.right[i]) });
    return worst;
}

float peak (const Audio& s)
{
    float p = 0.0f;
    for (size_t i = 0; i < s.size(); ++i)
        p = std::max ({ p, std::abs (s.left[i]), std::abs (s.right[i]) });
    return p;
}

bool finite (const Audio& s)
{
    for (size_t i = 0; i < s.size(); ++i)
        if (! std::isfinite (s.left[i]) || ! std::isfinite (s.right[i]))
            return false;
    return true;
}

float largestStep (const Audio& s)
{
    float step = 0.0f;
    for (size_t i = 1; i < s.size(); ++i)
        step = std::max ({ step, std::abs (s.left[i] - s.left[i - 1]), std::abs (s.right[i] - s.right[i - 1]) });
    return step;
}

Audio throughRenderer (const std::string& renderer, const Audio& in, double sampleRate, const std::string& arguments)
{
    const auto folder = std::filesystem::temp_directory_path() / ("braidwell-host-" + std::to_string (getpid()));
    std::filesystem::create_directories (folder);
    const auto inPath = (folder / "in.wav").string(), outPath = (folder / "out.wav").string();
    SF_INFO info { 0, (int) sampleRate, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0, 0 };
    SNDFILE* file = sf_open (inPath.c_str(), SFM_WRITE, &info);
    std::vector<float> frames;
    for (size_t i = 0; i < in.size(); ++i)
        frames.insert (frames.end(), { in.left[i], in.right[i] });
    sf_writef_float (file, frames.data(), (sf_count_t) in.size());
    sf_close (file);

    const auto command = renderer + " render '" + inPath + "' '" + outPath + "' --no-loudness " + arguments + " > /dev/null";
    Audio out;
    if (std::system (command.c_str()) != 0)
    {
        ADD_FAILURE() << "the renderer failed: " << command;
        std::filesystem::remove_all (folder);
        return out;
    }
    info = {};
    file = sf_open (outPath.c_str(), SFM_READ, &info);
    frames.assign ((size_t) info.frames * 2, 0.0f);
    sf_readf_float (file, frames.data(), info.frames);
    sf_close (file);
    for (size_t i = 0; i < (size_t) info.frames; ++i)
    {
        out.left.push_back (frames[2 * i]);
        out.right.push_back (frames[2 * i + 1]);
    }
    std::filesystem::remove_all (folder);
    return out;
}
} // namespace stereo
