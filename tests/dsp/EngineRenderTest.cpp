#include "EngineRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// fixtures/engine-render.wav holds the renders of enginerender::cases() made on x86-64,
// one after another, as 32-bit float stereo (a mono case's right channel is silence).
// Every build on every processor, ARM included, must agree with it to float rounding.
// After a deliberate change to the engine's arithmetic, rewrite it on x86-64 with
//     BRAIDWELL_WRITE_RENDER_FIXTURE=1 braidwell_dsp_tests --gtest_filter='EngineRender.*'
namespace
{
const std::string kFixture = std::string (BRAIDWELL_DSP_FIXTURES) + "/engine-render.wav";
constexpr int kSamplesPerCase = 4800;

std::vector<float> renderAll()
{
    std::vector<float> frames;
    for (const auto& c : enginerender::cases())
    {
        const auto r = enginerender::render (c, kSamplesPerCase);
        for (int i = 0; i < kSamplesPerCase; ++i)
        {
            frames.push_back (r.audio[0][(size_t) i]);
            frames.push_back (c.channels > 1 ? r.audio[1][(size_t) i] : 0.0f);
        }
    }
    return frames;
}

void put32 (std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back ((char) ((v >> (8 * i)) & 0xff));
}

uint32_t get32 (const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | (unsigned char) s[at + (size_t) i];
    return v;
}

// Byte by byte, so the file is little-endian whatever the processor.
void writeWav (const std::string& path, const std::vector<float>& frames)
{
    const auto dataBytes = (uint32_t) (frames.size() * 4);
    std::string s = "RIFF";
    put32 (s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32 (s, 16);
    put32 (s, 3 | (2u << 16));       // IEEE float, two channels
    put32 (s, 48000);                 // nominal: the cases have their own rates
    put32 (s, 48000 * 8);
    put32 (s, 8 | (32u << 16));       // frame bytes, bits per sample
    s += "data";
    put32 (s, dataBytes);
    for (float f : frames)
    {
        uint32_t bits;
        std::memcpy (&bits, &f, 4);
        put32 (s, bits);
    }
    std::ofstream (path, std::ios::binary).write (s.data(), (std::streamsize) s.size());
}

// The samples of a float stereo WAV file; empty if it is not one.
std::vector<float> readWav (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    const std::string s ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    std::vector<float> frames;
    if (s.size() < 12 || s.compare (0, 4, "RIFF") != 0 || s.compare (8, 4, "WAVE") != 0)
        return frames;
    bool floatStereo = false;
    for (size_t at = 12; at + 8 <= s.size();)
    {
        const std::string id = s.substr (at, 4);
        const uint32_t size = get32 (s, at + 4);
        if (at + 8 + size > s.size())
            break;
        if (id == "fmt ")
            floatStereo = size >= 16 && get32 (s, at + 8) == (3 | (2u << 16)) && get32 (s, at + 20) == (8 | (32u << 16));
        if (id == "data" && floatStereo)
            for (size_t i = 0; i + 4 <= size; i += 4)
            {
                const uint32_t bits = get32 (s, at + 8 + i);
                float f;
                std::memcpy (&f, &bits, 4);
                frames.push_back (f);
            }
        at += 8 + size + (size & 1);
    }
    return frames;
}

TEST (EngineRender, MatchesTheCommittedX86RenderInEveryBuild)
{
    if (std::getenv ("BRAIDWELL_WRITE_RENDER_FIXTURE") != nullptr)
    {
        writeWav (kFixture, renderAll());
        GTEST_SKIP() << "wrote " << kFixture;
    }

    const auto expected = readWav (kFixture);
    ASSERT_EQ (expected.size(), enginerender::cases().size() * kSamplesPerCase * 2) << kFixture;

    for (auto build : lanebuilds::kBuilds)
    {
        const enginerender::UsingBuild scope (build);
        if (! scope.runs())
            continue;
        const auto frames = renderAll();
        float worst = 0.0f, loudest = 0.0f;
        size_t worstAt = 0;
        for (size_t i = 0; i < frames.size(); ++i)
        {
            loudest = std::max (loudest, std::abs (expected[i]));
            const float difference = std::abs (frames[i] - expected[i]);
            // NaN fails too.
            if (! (difference <= worst))
            {
                worst = std::isnan (difference) ? INFINITY : difference;
                worstAt = i;
            }
        }
        // Only per-block coefficients come from the maths library, whose last bit may differ
        // between processors; the per-sample arithmetic is the same everywhere.
        EXPECT_LT (worst, 1e-5f) << lanebuilds::name (build) << ": case " << worstAt / (2 * kSamplesPerCase)
                                 << ", frame " << worstAt / 2 % kSamplesPerCase << ", channel " << worstAt % 2;
        EXPECT_GT (loudest, 0.5f) << "the render should be loud enough to compress";
        RecordProperty (std::string ("worst_difference_") + lanebuilds::name (build), std::to_string (worst));
        std::printf ("%s: largest difference from the committed render %g\n", lanebuilds::name (build), (double) worst);
    }
}
} // namespace
