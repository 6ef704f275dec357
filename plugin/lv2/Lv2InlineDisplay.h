#pragma once

#include "InlineDisplayExtension.h"
#include "Lv2Ports.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// The picture Ardour draws in its mixer strip: five bars of gain reduction hanging from the
// top (Low to High, 0 to kReductionFullDb), then the output level rising from the bottom
// (kLevelFloorDb to 0 dBFS). It shows what the meter ports read.
class Lv2InlineDisplay
{
public:
    // Redraws asked of the host at most this often. A check happens at most once a block, so
    // hosts with long blocks are asked less often still.
    static constexpr int kRedrawsPerSecond = 25;
    // A redraw is asked only when a bar moves by at least 1/kStepsPerBar of its travel.
    static constexpr int kStepsPerBar = 100;
    // A strip's bars are 30 to 100 pixels tall: at least a pixel a dB of reduction, and the
    // output's top 48 dB, where a mix lives.
    static constexpr float kReductionFullDb = 24.0f;
    static constexpr float kLevelFloorDb = -48.0f;

    // `host` (the queue_draw feature) may be null: the picture is still drawn when asked.
    Lv2InlineDisplay (const LV2_Inline_Display* host, double sampleRate) noexcept;

    // Audio thread, after each block of numSamples: no allocation, no lock. Holds the
    // largest readings since the last check and publishes them for render() when a bar moves.
    void afterBlock (const lv2ports::Readings& readings, std::uint32_t numSamples) noexcept;

    // The host's GUI thread: a picture `width` wide (at most 2048) and half as high, within
    // `maxHeight`, in pixels; null for a zero size. Allocates only when the size differs
    // from the last call's.
    LV2_Inline_Display_Image_Surface* render (std::uint32_t width, std::uint32_t maxHeight);

private:
    // How far a meter's bar reaches, 0 (empty) to 1 (full).
    static float travel (int meter, float db) noexcept;
    void resize (int width, int height);
    void fill (int x0, int x1, int y0, int y1, std::uint32_t argb) noexcept;

    const LV2_Inline_Display* const host;
    const std::uint32_t samplesPerCheck;

    // Audio thread only.
    std::uint32_t samplesSinceCheck = 0;
    std::array<float, lv2ports::kNumMeters> held {};
    std::array<long, lv2ports::kNumMeters> shownSteps {};

    // Written by the audio thread, read by render(): each bar's travel.
    std::array<std::atomic<float>, lv2ports::kNumMeters> shown {};

    // The GUI thread's.
    std::vector<std::uint32_t> pixels;
    LV2_Inline_Display_Image_Surface surface {};
};
