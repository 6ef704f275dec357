// The picture Ardour shows in its mixer strip, asked of the built LV2 through lilv as Ardour
// asks: the extension's render() on the GUI side, its queue_draw feature on the audio side.
#include "AllocationCounter.h"
#include "LilvHost.h"
#include "StereoAudio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Named: the suite's files compile as one unity source.
namespace inline_display_test
{
// The extension as Ardour declares it, written here apart from the plug-in's copy: a layout
// wrong on either side fails these tests.
const char* const kInterfaceUri = "http://harrisonconsoles.com/lv2/inlinedisplay#interface";
const char* const kQueueDrawUri = "http://harrisonconsoles.com/lv2/inlinedisplay#queue_draw";
struct Surface
{
    unsigned char* data;
    int width, height, stride;
};
struct QueueDraw
{
    void* handle;
    void (*queueDraw) (void* handle);
};
struct DisplayInterface
{
    Surface* (*render) (LV2_Handle instance, uint32_t w, uint32_t maxH);
};

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr double kMostRedrawsPerSecond = 30.0;

// One instance with the queue_draw feature, counting the requests.
struct DisplayHost
{
    LilvHost host;
    long draws = 0;
    QueueDraw queue { this, [] (void* self) { ++static_cast<DisplayHost*> (self)->draws; } };
    LV2_Feature feature { kQueueDrawUri, &queue };
    LilvHost::Instance instance { host, kRate, { &feature } };
    const DisplayInterface* display = static_cast<const DisplayInterface*> (lilv_instance_get_extension_data (instance.lilv(), kInterfaceUri));

    Surface* render (uint32_t w, uint32_t maxH) { return display->render (lilv_instance_get_handle (instance.lilv()), w, maxH); }

    void play (stereo::Audio signal)
    {
        for (size_t i = 0; i + kBlock <= signal.size(); i += kBlock)
            instance.run (signal.left.data() + i, signal.right.data() + i, kBlock);
    }
};

// A copy of a rendered picture, one 32-bit pixel each.
struct Picture
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    explicit Picture (const Surface& s) : width (s.width), height (s.height)
    {
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
            {
                uint32_t p;
                std::memcpy (&p, s.data + y * s.stride + x * 4, 4);
                pixels.push_back (p);
            }
    }
    uint32_t at (int x, int y) const { return pixels[(size_t) (y * width + x)]; }
    bool operator== (const Picture& o) const { return width == o.width && height == o.height && pixels == o.pixels; }
};

// Runs of x in row y where two pictures of one size differ: [first, last].
std::vector<std::pair<int, int>> changedRuns (const Picture& a, const Picture& b, int y)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < a.width; ++x)
        if (a.at (x, y) != b.at (x, y))
        {
            if (runs.empty() || runs.back().second != x - 1)
                runs.push_back ({ x, x });
            runs.back().second = x;
        }
    return runs;
}

// Rows from the top of column x that differ between the pictures, counting down to the first that agrees.
int changedFromTop (const Picture& a, const Picture& b, int x)
{
    int y = 0;
    while (y < a.height && a.at (x, y) == b.at (x, y))
        ++y;
    int rows = 0;
    while (y + rows < a.height && a.at (x, y + rows) != b.at (x, y + rows))
        ++rows;
    return rows;
}

TEST (Lv2InlineDisplay, ShowsEachBandsReductionAndTheOutputThenClearsInSilence)
{
    DisplayHost h;
    LilvNode* interface = lilv_new_uri (h.host.world(), kInterfaceUri);
    EXPECT_TRUE (lilv_plugin_has_extension_data (h.host.plugin(), interface)) << "Ardour looks for it in the Turtle";
    lilv_node_free (interface);
    ASSERT_NE (h.display, nullptr);

    const auto* first = h.render (120, 200);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->width, 120);
    EXPECT_LE (first->height, 200);
    EXPECT_GE (first->stride, 4 * first->width);
    const Picture idle (*first);

    // Every band compresses by a few dB, the output well below full scale.
    h.instance.set ("link", 0.0f);
    for (const char* threshold : { "thr1", "thr2", "thr3", "thr4", "thr5" })
        h.instance.set (threshold, -36.0f);
    h.instance.set ("ratio", 2.0f);
    h.instance.set ("out", -12.0f);
    const double loudSeconds = 2.0;
    h.play (stereo::testSignal (loudSeconds, kRate));
    const long loudDraws = h.draws;
    EXPECT_GT (loudDraws, 0);
    EXPECT_LE (loudDraws, kMostRedrawsPerSecond * loudSeconds) << "not every block: " << loudSeconds * kRate / kBlock << " blocks";

    const Picture compressing (*h.render (120, 200));
    ASSERT_EQ (compressing.height, idle.height);
    const int height = idle.height;
    const float outDb = h.instance.get ("out_level");
    ASSERT_GT (outDb, -40.0f);
    ASSERT_LT (outDb, -8.0f);
    // Reduction hangs from the top: near the top, five bars (Low to High) and not the output's.
    const auto top = changedRuns (idle, compressing, height / 10);
    ASSERT_EQ (top.size(), 5u);
    for (int b = 0; b < 5; ++b)
    {
        const float grDb = h.instance.get ("gr" + std::to_string (b + 1));
        ASSERT_GT (grDb, 3.0f) << "band " << b + 1 << " must compress";
        ASSERT_LT (grDb, 20.0f) << "band " << b + 1;
        const int x = (top[(size_t) b].first + top[(size_t) b].second) / 2;
        EXPECT_NEAR ((float) changedFromTop (idle, compressing, x) / (float) height, grDb / 24.0f, 0.1f) << "band " << b + 1;
    }
    // Level rises from the bottom: near the bottom, the output alone, right of the bands.
    const auto bottom = changedRuns (idle, compressing, height - 1 - height / 10);
    ASSERT_EQ (bottom.size(), 1u);
    EXPECT_GT (bottom[0].first, top.back().second);

    // Silence long past the longest release: the reduction and the level are gone, and the
    // host was asked to draw that.
    h.play (stereo::sine (2.0, kRate, 100.0, 0.0f));
    EXPECT_GT (h.draws, loudDraws);
    EXPECT_TRUE (Picture (*h.render (120, 200)) == idle);
    // Nothing moves any more: nothing is asked.
    const long settled = h.draws;
    h.play (stereo::sine (2.0, kRate, 100.0, 0.0f));
    EXPECT_EQ (h.draws, settled);
}

TEST (Lv2InlineDisplay, RenderAllocatesOnlyWhenTheSizeChangesAndTakesAnySize)
{
    DisplayHost h;
    ASSERT_NE (h.display, nullptr);
    ASSERT_NE (h.render (120, 80), nullptr);
    h.play (stereo::testSignal (0.5, kRate));
    {
        AllocationCounter counter;
        const auto* again = h.render (120, 80);
        EXPECT_EQ (counter.count(), 0);
        ASSERT_NE (again, nullptr);
        EXPECT_EQ (again->width, 120);
    }

    // A wider strip: a picture of the new width, every pixel of it written.
    const auto* wide = h.render (200, 80);
    ASSERT_NE (wide, nullptr);
    EXPECT_EQ (wide->width, 200);
    EXPECT_LE (wide->height, 80);
    const Picture widePicture (*wide);
    EXPECT_NE (widePicture.at (wide->width - 1, wide->height - 1), 0u) << "the last pixel is drawn, opaque";
    {
        AllocationCounter counter;
        h.render (200, 80);
        EXPECT_EQ (counter.count(), 0);
    }

    for (const auto& [w, maxH] : std::vector<std::pair<uint32_t, uint32_t>> { { 1, 1 }, { 1, 1000000 }, { 120, 1 }, { 60, 1000000 }, { 1000000, 1000000 }, { 7, 3 } })
    {
        const auto* s = h.render (w, maxH);
        ASSERT_NE (s, nullptr) << w << " x " << maxH;
        EXPECT_GE (s->width, 1);
        EXPECT_LE ((uint32_t) s->width, w);
        EXPECT_GE (s->height, 1);
        EXPECT_LE ((uint32_t) s->height, maxH);
        EXPECT_LE (s->height, 4096) << "a strip's picture, not the host's whole allowance";
        // Every pixel is read: a surface smaller than it says is a crash or garbage here.
        const Picture picture (*s);
        EXPECT_EQ (picture.pixels.size(), (size_t) s->width * (size_t) s->height);
    }
    EXPECT_EQ (h.render (0, 80), nullptr);
    EXPECT_EQ (h.render (120, 0), nullptr);
}
} // namespace inline_display_test
