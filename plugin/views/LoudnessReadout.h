#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ListeningMeters;

// Loudness of the input and the output, short-term and integrated since a reset, what the
// settings do to it (output less input), and the output's true peak with the largest held,
// in red above the ceiling. A click starts the integrated readings and the held peak again.
class LoudnessReadout : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit LoudnessReadout (ListeningMeters&);

    // One refresh: repaints when a shown figure changed.
    void tick();
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // What is shown, for tests: NaN where there is no reading.
    struct Figures
    {
        float inShortTerm, outShortTerm, inIntegrated, outIntegrated, truePeak, truePeakMax;
        bool operator== (const Figures&) const noexcept;
    };
    const Figures& figures() const noexcept { return shown; }

private:
    ListeningMeters& meters;
    Figures shown;
};
