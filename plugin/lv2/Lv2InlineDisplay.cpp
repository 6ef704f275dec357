#include "Lv2InlineDisplay.h"

#include "ViewStyle.h"

#include <algorithm>
#include <cmath>

namespace
{
// Horizontal layout in units: each bar 4 wide, 1 between bands, 3 before the output level,
// so the five bands read as one group.
constexpr int kBarUnits = 4, kBandGapUnits = 1, kOutputGapUnits = 3;
constexpr int kLayoutUnits = params::kNumBands * kBarUnits + (params::kNumBands - 1) * kBandGapUnits + kOutputGapUnits + kBarUnits;
// Marks on the empty part of a bar, in dB; left out where bars are too short to hold them.
constexpr float kReductionMarkDb = 6.0f, kLevelMarkDb = 12.0f;
constexpr int kShortestMarkedBar = 16;
// Ardour's strips are 60 to 200 pixels wide; a picture half as high as wide fits its
// processor box and leaves the bars tall enough for their marks.
constexpr int kWidthPerHeight = 2;
// Past any strip; a host asking for more gets this much.
constexpr int kLargestSide = 2048;

// Opaque, so Cairo's premultiplied ARGB32 is the colour itself.
std::uint32_t argb (juce::Colour c) noexcept { return c.withAlpha (1.0f).getARGB(); }
} // namespace

Lv2InlineDisplay::Lv2InlineDisplay (const LV2_Inline_Display* queue, double sampleRate) noexcept
    : host (queue != nullptr && queue->queue_draw != nullptr ? queue : nullptr),
      samplesPerCheck ((std::uint32_t) std::max (1.0, std::round (sampleRate / kRedrawsPerSecond)))
{
}

float Lv2InlineDisplay::travel (int meter, float db) noexcept
{
    const float t = meter == lv2ports::kOutLevelMeter ? (db - kLevelFloorDb) / -kLevelFloorDb : db / kReductionFullDb;
    // NaN reads as empty.
    return t > 0.0f ? std::min (t, 1.0f) : 0.0f;
}

void Lv2InlineDisplay::afterBlock (const lv2ports::Readings& readings, std::uint32_t numSamples) noexcept
{
    for (int m = 0; m < lv2ports::kNumMeters; ++m)
        held[(size_t) m] = std::max (held[(size_t) m], travel (m, readings[(size_t) m]));
    samplesSinceCheck += numSamples;
    if (samplesSinceCheck < samplesPerCheck)
        return;
    samplesSinceCheck = 0;

    bool moved = false;
    std::array<long, lv2ports::kNumMeters> steps {};
    for (size_t m = 0; m < steps.size(); ++m)
    {
        steps[m] = std::lround (held[m] * (float) kStepsPerBar);
        moved = moved || steps[m] != shownSteps[m];
    }
    if (moved)
    {
        for (size_t m = 0; m < steps.size(); ++m)
            shown[m].store (held[m], std::memory_order_relaxed);
        shownSteps = steps;
        if (host != nullptr)
            host->queue_draw (host->handle);
    }
    held.fill (0.0f);
}

void Lv2InlineDisplay::resize (int width, int height)
{
    if (width == surface.width && height == surface.height)
        return;
    pixels.assign ((size_t) width * (size_t) height, 0u);
    surface.data = reinterpret_cast<unsigned char*> (pixels.data());
    surface.width = width;
    surface.height = height;
    surface.stride = width * (int) sizeof (std::uint32_t);
}

void Lv2InlineDisplay::fill (int x0, int x1, int y0, int y1, std::uint32_t colour) noexcept
{
    for (int y = std::max (y0, 0); y < std::min (y1, surface.height); ++y)
        std::fill (pixels.begin() + y * surface.width + std::max (x0, 0), pixels.begin() + y * surface.width + std::min (x1, surface.width),
                   colour);
}

LV2_Inline_Display_Image_Surface* Lv2InlineDisplay::render (std::uint32_t width, std::uint32_t maxHeight)
{
    if (width == 0 || maxHeight == 0)
        return nullptr;
    const int w = (int) std::min (width, (std::uint32_t) kLargestSide);
    const int h = std::clamp ((w + kWidthPerHeight - 1) / kWidthPerHeight, 1, (int) std::min (maxHeight, (std::uint32_t) kLargestSide));
    resize (w, h);

    const auto background = argb (qf::kBg), track = argb (qf::kPanel), reduction = argb (kOrange), level = argb (qf::kCyan);
    const auto mark = argb (qf::kPanel.interpolatedWith (qf::kCream, 0.2f));
    fill (0, w, 0, h, background);

    const int margin = w >= 24 && h >= 8 ? 2 : 0;
    const int top = margin, bottom = h - margin, barHeight = bottom - top;
    const int span = w - 2 * margin;
    const auto xAt = [&] (int units) { return margin + units * span / kLayoutUnits; };
    const auto rowsFor = [&] (float t) { return (int) std::lround (t * (float) barHeight); };

    for (int m = 0; m < lv2ports::kNumMeters; ++m)
    {
        const bool output = m == lv2ports::kOutLevelMeter;
        const int firstUnit = output ? kLayoutUnits - kBarUnits : m * (kBarUnits + kBandGapUnits);
        const int x0 = xAt (firstUnit), x1 = xAt (firstUnit + kBarUnits);
        const int filled = rowsFor (shown[(size_t) m].load (std::memory_order_relaxed));
        // Reduction hangs from the top, as on a console's reduction meter; level rises.
        const int emptyTop = output ? top : top + filled, emptyBottom = output ? bottom - filled : bottom;
        fill (x0, x1, top, bottom, track);
        if (barHeight >= kShortestMarkedBar)
        {
            const float markDb = output ? kLevelMarkDb : kReductionMarkDb;
            const float scaleDb = output ? -kLevelFloorDb : kReductionFullDb;
            for (float db = markDb; db < scaleDb; db += markDb)
            {
                const int y = top + rowsFor (db / scaleDb);
                if (y >= emptyTop && y < emptyBottom)
                    fill (x0, x1, y, y + 1, mark);
            }
        }
        if (output)
            fill (x0, x1, bottom - filled, bottom, level);
        else
            fill (x0, x1, top, top + filled, reduction);
    }
    return &surface;
}
