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

void ReductionHistory::tick (bool bypassed, const DetectorChannels* channels)
{
    auto& column = history[(size_t) next];
    const bool leaving = std::any_of (column.band.begin(), column.band.end(), [] (float db) { return db > 0.0f; });
    bool arriving = false;
    // A reading that is not a number counts as none (max keeps the 0 then).
    const auto reading = [bypassed] (float db) { return bypassed ? 0.0f : std::max (0.0f, db); };
    for (int b = 0; b < params::kNumBands; ++b)
    {
        column.band[(size_t) b] = reading (published.bandGainReductionDb (b));
        for (int c = 0; c < DetectorChannels::kCount; ++c)
            column.channel[(size_t) c][(size_t) b] = reading (published.bandGainReductionDb (b, c));
        arriving = arriving || column.band[(size_t) b] > 0.0f;
    }
    next = (next + 1) % kColumns;

    float largest = 0.0f;
    bool differ = false;
    for (const auto& shown : history)
    {
        largest = std::max (largest, *std::max_element (shown.band.begin(), shown.band.end()));
        for (int b = 0; b < params::kNumBands; ++b)
            differ = differ || ! detectorchannels::readAsOne (shown.channel[0][(size_t) b], shown.channel[1][(size_t) b]);
    }
    const bool switched = channels != shownChannels || (differ && channels != nullptr) != twoTraces;
    shownChannels = channels;
    twoTraces = differ && channels != nullptr;
    scale = juce::jlimit (kScaleStepDb, kMaxScaleDb, std::ceil (largest / kScaleStepDb) * kScaleStepDb);

    // Traces all at rest do not move: an idle window does not repaint the strip.
    reducingColumns += (arriving ? 1 : 0) - (leaving ? 1 : 0);
    if (reducingColumns > 0 || arriving || leaving || switched)
        repaint();
}

const ReductionHistory::Column& ReductionHistory::column (int ago) const noexcept
{
    return history[(size_t) ((next - 1 - ago + 2 * kColumns) % kColumns)];
}

float ReductionHistory::reductionDb (int band, int ago) const noexcept
{
    return column (ago).band[(size_t) band];
}

float ReductionHistory::reductionDb (int band, int channel, int ago) const noexcept
{
    return column (ago).channel[(size_t) channel][(size_t) band];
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

        const auto depthOf = [&area, this] (float db) { return juce::roundToInt (std::min (db / scale, 1.0f) * (float) area.getHeight()); };
        // Rows from..to of pixel column x, hanging from the panel's top.
        const auto fill = [&g, &area] (int x, int from, int to, juce::Colour ink) {
            if (to <= from)
                return;
            g.setColour (ink);
            g.fillRect (area.getX() + x, area.getY() + from, 1, to - from);
        };
        const int width = area.getWidth();
        for (int x = 0; x < width; ++x)
        {
            const int first = x * kColumns / width, last = std::max (first + 1, (x + 1) * kColumns / width);
            float most = 0.0f, mostOf[DetectorChannels::kCount] {};
            for (int i = first; i < last; ++i)
            {
                const auto& shown = column (kColumns - 1 - i);
                most = std::max (most, shown.band[(size_t) b]);
                for (int c = 0; c < DetectorChannels::kCount; ++c)
                    mostOf[c] = std::max (mostOf[c], shown.channel[(size_t) c][(size_t) b]);
            }
            if (shownChannels != nullptr && ! detectorchannels::readAsOne (mostOf[0], mostOf[1]))
            {
                // The shallower trace, then the deeper one below it: both depths show.
                const int deeper = mostOf[1] > mostOf[0] ? 1 : 0, shallower = 1 - deeper;
                const int upper = depthOf (mostOf[shallower]);
                fill (x, 0, upper, kChannelInk[shallower].withAlpha (kReduction.getAlpha()));
                fill (x, upper, depthOf (mostOf[deeper]), kChannelInk[deeper].withAlpha (kReduction.getAlpha()));
            }
            else
            {
                fill (x, 0, depthOf (most), kReduction);
            }
        }
    }
}
