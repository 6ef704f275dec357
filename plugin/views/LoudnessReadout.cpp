#include "LoudnessReadout.h"

#include "Fonts.h"
#include "ListeningMeters.h"
#include "Palette.h"

#include <cmath>

namespace
{
// To the tenth shown: a figure that would print the same does not repaint.
float shownValue (float v) { return std::isnan (v) ? v : std::round (v * 10.0f) / 10.0f; }

juce::String figure (float v, const char* unit)
{
    if (std::isnan (v))
        return juce::String ("-- ") + unit;
    return (v > 0.0f ? "+" : "") + juce::String (v, 1) + " " + unit;
}
} // namespace

bool LoudnessReadout::Figures::operator== (const Figures& o) const noexcept
{
    const auto same = [] (float a, float b) { return (std::isnan (a) && std::isnan (b)) || a == b; };
    return same (inShortTerm, o.inShortTerm) && same (outShortTerm, o.outShortTerm) && same (inIntegrated, o.inIntegrated)
           && same (outIntegrated, o.outIntegrated) && same (truePeak, o.truePeak) && same (truePeakMax, o.truePeakMax);
}

LoudnessReadout::LoudnessReadout (ListeningMeters& m) : meters (m)
{
    constexpr float none = ListeningMeters::kNoReading;
    shown = { none, none, none, none, none, none };
    setTooltip ("Loudness (EBU R 128) of the input and the output: short-term over 3 s, integrated since the last reset; "
                "OUT - IN is what the settings do to loudness. The output's true peak, its largest in red above "
                + juce::String (ListeningMeters::kCeilingDbtp, 1) + " dBTP. Click to start the integrated readings and the largest peak again.");
}

void LoudnessReadout::tick()
{
    const Figures now { shownValue (meters.inputShortTermLufs()),    shownValue (meters.outputShortTermLufs()),
                        shownValue (meters.inputIntegratedLufs()),   shownValue (meters.outputIntegratedLufs()),
                        shownValue (meters.outputTruePeakDbtp()),    shownValue (meters.outputTruePeakMaxDbtp()) };
    if (now == shown)
        return;
    shown = now;
    repaint();
}

void LoudnessReadout::mouseDown (const juce::MouseEvent&)
{
    // The meters read "none" from now until the audio thread has started again.
    meters.requestReset();
    tick();
}

void LoudnessReadout::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const float rowHeight = area.getHeight() / 3.0f;
    // Columns: the row's name, short-term, integrated, OUT - IN, true peak.
    const float columns[] = { 0.0f, 0.10f, 0.31f, 0.52f, 0.72f, 1.0f };
    const auto cell = [&] (int column, int row) {
        return juce::Rectangle<float> (area.getX() + area.getWidth() * columns[column], area.getY() + rowHeight * (float) row,
                                       area.getWidth() * (columns[column + 1] - columns[column]), rowHeight);
    };
    const auto text = [&g] (const juce::String& t, juce::Rectangle<float> box) { g.drawText (t, box, juce::Justification::centredLeft, false); };

    g.setFont (qf::makeFont (9.0f, true));
    g.setColour (qf::kCream.withAlpha (0.55f));
    text ("SHORT-TERM", cell (1, 0));
    text ("INTEGRATED", cell (2, 0));
    text ("OUT - IN", cell (3, 0));
    text ("TRUE PEAK OUT", cell (4, 0));
    text ("IN", cell (0, 1));
    text ("OUT", cell (0, 2));

    g.setFont (qf::makeFont (12.0f, false));
    g.setColour (qf::kCream);
    text (figure (shown.inShortTerm, "LUFS"), cell (1, 1));
    text (figure (shown.inIntegrated, "LUFS"), cell (2, 1));
    text (figure (shown.outShortTerm, "LUFS"), cell (1, 2));
    text (figure (shown.outIntegrated, "LUFS"), cell (2, 2));

    // What the settings do to loudness, in the size that reads first.
    const auto difference = [] (float out, float in) { return std::isnan (out) || std::isnan (in) ? ListeningMeters::kNoReading : out - in; };
    g.setColour (qf::kCyan);
    g.setFont (qf::makeFont (14.0f, true));
    text (figure (difference (shown.outShortTerm, shown.inShortTerm), "LU"), cell (3, 1));
    g.setFont (qf::makeFont (11.0f, false));
    text (figure (difference (shown.outIntegrated, shown.inIntegrated), "LU int."), cell (3, 2));

    g.setFont (qf::makeFont (12.0f, false));
    g.setColour (qf::kCream);
    text (figure (shown.truePeak, "dBTP"), cell (4, 1));
    const bool over = ! std::isnan (shown.truePeakMax) && shown.truePeakMax > ListeningMeters::kCeilingDbtp;
    g.setColour (over ? qf::kRed : qf::kCream.withAlpha (0.8f));
    text ("max " + figure (shown.truePeakMax, "dBTP"), cell (4, 2));
}
