#include "ReductionHistory.h"

#include "Palette.h"
#include "PublishedValues.h"

#include <algorithm>

ReductionHistory::ReductionHistory (const PublishedValues& values) : published (values)
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void ReductionHistory::tick()
{
    auto& column = history[(size_t) next];
    const bool leaving = std::any_of (column.begin(), column.end(), [] (float db) { return db > 0.0f; });
    bool arriving = false;
    for (int b = 0; b < params::kNumBands; ++b)
    {
        column[(size_t) b] = published.bandGainReductionDb (b);
        arriving = arriving || column[(size_t) b] > 0.0f;
    }
    next = (next + 1) % kColumns;
    // Traces all at rest do not move: an idle window does not repaint the strip.
    reducingColumns += (arriving ? 1 : 0) - (leaving ? 1 : 0);
    if (reducingColumns > 0 || arriving || leaving)
        repaint();
}

float ReductionHistory::reductionDb (int band, int ago) const noexcept
{
    return history[(size_t) ((next - 1 - ago + 2 * kColumns) % kColumns)][(size_t) band];
}

void ReductionHistory::paint (juce::Graphics& g)
{
    // Whole-pixel rectangles only: a path, or an edge that falls between pixels, makes the
    // renderer allocate on every paint. Each column joins the one before it with a vertical
    // run, so a trace reads as a line.
    const auto area = getLocalBounds();
    g.setColour (qf::kPanel);
    g.fillRect (area);
    const int height = area.getHeight() - 2;
    const auto y = [&] (float db) { return area.getY() + juce::roundToInt (juce::jlimit (0.0f, 1.0f, db / kRangeDb) * (float) height); };
    // Lines every 3 dB.
    g.setColour (qf::kCream.withAlpha (0.10f));
    for (float db = 3.0f; db < kRangeDb; db += 3.0f)
        g.fillRect (area.getX(), y (db), area.getWidth(), 1);

    const auto columnX = [&] (int i) { return area.getX() + i * area.getWidth() / kColumns; };
    for (int b = 0; b < params::kNumBands; ++b)
    {
        g.setColour (qf::kSeries[b]);
        int previous = y (reductionDb (b, kColumns - 1));
        for (int i = 0; i < kColumns; ++i)
        {
            const int now = y (reductionDb (b, kColumns - 1 - i));
            const int top = std::min (previous, now), bottom = std::max (previous, now);
            const int x = columnX (i);
            g.fillRect (x, top, std::max (2, columnX (i + 1) - x), bottom - top + 2);
            previous = now;
        }
    }
}
