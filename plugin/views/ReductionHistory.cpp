#include "ReductionHistory.h"

#include "Palette.h"
#include "PublishedValues.h"
#include "ViewStyle.h"

#include <algorithm>
#include <cmath>

ReductionHistory::ReductionHistory (const PublishedValues& values) : published (values)
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void ReductionHistory::tick (bool bypassed)
{
    auto& column = history[(size_t) next];
    const bool leaving = std::any_of (column.begin(), column.end(), [] (float db) { return db > 0.0f; });
    bool arriving = false;
    for (int b = 0; b < params::kNumBands; ++b)
    {
        // A reading that is not a number counts as none (max keeps the 0 then).
        column[(size_t) b] = bypassed ? 0.0f : std::max (0.0f, published.bandGainReductionDb (b));
        arriving = arriving || column[(size_t) b] > 0.0f;
    }
    next = (next + 1) % kColumns;

    float largest = 0.0f;
    for (const auto& shown : history)
        largest = std::max (largest, *std::max_element (shown.begin(), shown.end()));
    scale = juce::jlimit (kScaleStepDb, kMaxScaleDb, std::ceil (largest / kScaleStepDb) * kScaleStepDb);

    // Traces all at rest do not move: an idle window does not repaint the strip.
    reducingColumns += (arriving ? 1 : 0) - (leaving ? 1 : 0);
    if (reducingColumns > 0 || arriving || leaving)
        repaint();
}

float ReductionHistory::reductionDb (int band, int ago) const noexcept
{
    return history[(size_t) ((next - 1 - ago + 2 * kColumns) % kColumns)][(size_t) band];
}

juce::Rectangle<int> ReductionHistory::panel (int band) const noexcept
{
    const int width = (getWidth() - (params::kNumBands - 1) * kPanelGap) / params::kNumBands;
    return { band * (width + kPanelGap), 0, width, getHeight() };
}

void ReductionHistory::paint (juce::Graphics& g)
{
    // Whole-pixel rectangles only: a path, or an edge that falls between pixels, makes the
    // renderer allocate on every paint. Each pixel column shows the most any refresh it
    // covers reduced, so no peak is lost to the narrow panels.
    g.setColour (qf::kBg);
    g.fillRect (getLocalBounds());
    for (int b = 0; b < params::kNumBands; ++b)
    {
        const auto area = panel (b);
        g.setColour (qf::kPanel);
        g.fillRect (area);
        g.setColour (qf::kCream.withAlpha (0.10f));
        g.fillRect (area.getX(), area.getY() + area.getHeight() / 2, area.getWidth(), 1);

        g.setColour (kReduction);
        const int width = area.getWidth();
        for (int x = 0; x < width; ++x)
        {
            const int first = x * kColumns / width, last = std::max (first + 1, (x + 1) * kColumns / width);
            float most = 0.0f;
            for (int i = first; i < last; ++i)
                most = std::max (most, reductionDb (b, kColumns - 1 - i));
            const int depth = juce::roundToInt (std::min (most / scale, 1.0f) * (float) area.getHeight());
            if (depth > 0)
                g.fillRect (area.getX() + x, area.getY(), 1, depth);
        }
    }
}
