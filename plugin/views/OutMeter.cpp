#include "OutMeter.h"

#include "PublishedValues.h"
#include "ViewStyle.h"
#include "Fonts.h"

namespace
{
// The held peak: "-" before any signal, "+" above full scale.
juce::String peakText (float db)
{
    if (db < -100.0f)
        return "-";
    const auto text = juce::String (db, 1);
    return db >= 0.05f ? "+" + text : text;
}

// Above this the output is at full scale: bars, markers and readout turn orange.
constexpr float kClipDb = -0.1f;
} // namespace

OutMeter::OutMeter (const PublishedValues& values) : published (values)
{
    // It draws the window's background itself, so its 33 ms repaints stop here instead of
    // repainting the editor and the window beneath.
    setOpaque (true);
}

void OutMeter::mouseDown (const juce::MouseEvent&)
{
    maxDb = -120.0f;
    readoutTicks = 0;
    // In silence no tick changes the readout again, so the click repaints it itself.
    repaint (readoutArea().getSmallestIntegerContainer());
}

void OutMeter::tick()
{
    const float shownLevel[2] = { levelDb[0], levelDb[1] }, shownHold[2] = { holdDb[0], holdDb[1] };
    const float shownMax = maxDb;
    float loudest = -120.0f;
    for (int c = 0; c < 2; ++c)
    {
        const float in = published.outLevelDb (c);
        loudest = std::max (loudest, in);
        levelDb[c] = std::max (levelDb[c] - kFallDb, in);
        if (in >= holdDb[c])
        {
            holdDb[c] = in;
            holdTicks[c] = kHoldTicks;
        }
        else
        {
            const int n = holdTicks[c];
            holdTicks[c] = n - 1;
            if (n <= 0)
                holdDb[c] = std::max (holdDb[c] - kFallDb, in);
        }
    }
    if (loudest >= maxDb || readoutTicks <= 1)
    {
        maxDb = loudest;
        readoutTicks = kReadoutHoldTicks;
    }
    else
    {
        --readoutTicks;
    }
    // The scale and labels around them stay: only what moved is drawn again.
    if (levelDb[0] != shownLevel[0] || levelDb[1] != shownLevel[1] || holdDb[0] != shownHold[0]
        || holdDb[1] != shownHold[1])
        repaint (barsArea().expanded (0.0f, 1.0f).getSmallestIntegerContainer());
    if (maxDb != shownMax)
        repaint (readoutArea().getSmallestIntegerContainer());
}

juce::Rectangle<float> OutMeter::barsArea() const
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float wid = std::max (0.0f, std::max (w - 24.0f, 0.0f) - 10.0f);
    const float hgt = std::max (0.0f, std::max (h - 22.0f, 0.0f) - 20.0f);
    return { 24.0f, 22.0f, wid, hgt };
}

juce::Rectangle<float> OutMeter::readoutArea() const
{
    return { 0.0f, 0.0f, (float) getWidth(), std::min ((float) getHeight(), 20.0f) };
}

void OutMeter::paint (juce::Graphics& g)
{
    const auto bars = barsArea();
    const float wid = bars.getWidth(), hgt = bars.getHeight();
    const float barW = (wid - 3.0f) / 2.0f;
    const float bottom = 22.0f + hgt;
    const auto yOf = [&] (float d) { return bottom - juce::jlimit (0.0f, 1.0f, (d + 48.0f) / 48.0f) * hgt; };

    g.fillAll (qf::kBg);

    for (int c = 0; c < 2; ++c)
    {
        const float xc = c == 0 ? 24.0f : 24.0f + barW + 3.0f;
        g.setColour (qf::kPanel);
        g.fillRoundedRectangle ({ xc, 22.0f, barW, hgt }, 3.0f);

        const float top = yOf (levelDb[c]);
        g.setColour (levelDb[c] > kClipDb ? kOrange : qf::kCyan);
        g.fillRoundedRectangle ({ xc, top, barW, std::max (bottom - top, 0.0f) }, 3.0f);

        if (holdDb[c] > -48.0f)
        {
            g.setColour (holdDb[c] > kClipDb ? kOrange : qf::kCream);
            g.fillRect (juce::Rectangle<float> (xc, yOf (holdDb[c]) - 1.0f, barW, 2.0f));
        }
    }

    g.setFont (qf::makeFont (9.5f, false));
    for (int d = 0; d >= -36; d -= 6)
    {
        const float yd = yOf ((float) d);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x73));
        g.fillRect (juce::Rectangle<float> (24.0f, yd - 0.5f, wid, 1.0f));
        g.setColour (qf::kCream.withAlpha ((juce::uint8) 0x8c));
        g.fillRect (juce::Rectangle<float> (20.0f, yd - 0.5f, 3.0f, 1.0f));
        g.drawText (juce::String (d), juce::Rectangle<float> (-3.0f, yd - 6.0f, 21.0f, 12.0f), juce::Justification::centredRight, true);
    }

    g.setFont (qf::makeFont (12.0f, false));
    g.setColour (maxDb > kClipDb ? kOrange : qf::kCream);
    g.drawText (peakText (maxDb), readoutArea(), juce::Justification::centred, true);

    g.setFont (qf::makeFont (10.5f, false));
    g.setColour (qf::kCream);
    g.drawText ("L", juce::Rectangle<float> (24.0f, bottom + 3.0f, barW, 13.0f), juce::Justification::centred, true);
    g.drawText ("R", juce::Rectangle<float> (24.0f + barW + 3.0f, bottom + 3.0f, barW, 13.0f), juce::Justification::centred, true);
}
