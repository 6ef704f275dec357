#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PublishedValues;

// The stereo output meter: bars from -48 to 0 dB that fall 0.8 dB per tick, peak-hold
// markers that hold for 45 ticks, and a readout of the highest peak, held for 3 s (then it
// takes the peak of the moment) or until a click clears it.
class OutMeter : public juce::Component
{
public:
    static constexpr int kHoldTicks = 45;
    static constexpr float kFallDb = 0.8f;
    // 3 s at the window's 33 ms refresh.
    static constexpr int kReadoutHoldTicks = 90;

    explicit OutMeter (const PublishedValues&);

    // Clears the peak readout.
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    // One meter tick; repaints the bars when a bar or a marker moved and the readout when
    // it changed. The editor's refresh calls it every 33 ms.
    void tick();

    float levelDb[2] = { -120.0f, -120.0f };
    float holdDb[2] = { -120.0f, -120.0f };
    float maxDb = -120.0f;
    int holdTicks[2] = { 0, 0 };
    int readoutTicks = 0;

private:
    // Where the two bars stand, markers included, and where the peak readout is.
    juce::Rectangle<float> barsArea() const;
    juce::Rectangle<float> readoutArea() const;

    const PublishedValues& published;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutMeter)
};
