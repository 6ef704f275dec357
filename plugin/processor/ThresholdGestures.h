#pragma once

#include "ThresholdLink.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// The window's moves of the band thresholds. With Link on, moving one threshold moves all
// five: every band's host gesture opens and closes with the move (so a host records each
// band, and the edit history makes one step of it), and the others keep their offsets from
// where they stood when it began. With Link off the threshold moves alone. Nothing else is
// linked: a host's automation, a restored state, a preset or an A/B switch sets each
// threshold as it is. Message thread.
class ThresholdGestures
{
public:
    static constexpr int kBands = ThresholdLink::kBands;

    explicit ThresholdGestures (juce::AudioProcessorValueTreeState& apvts);

    // A drag of band's threshold: begin, any number of moves, end. Link is read as it
    // begins.
    void begin (int band);
    void moveTo (float db);
    void end();
    bool isOpen() const noexcept { return open.has_value(); }

    // A move that is one gesture of its own: a wheel notch, a typed value, a reset. Such
    // moves of one band in a row, less than EditHistory::kJoinMs apart and with no other
    // change to the thresholds between them, are one turn of the wheel: placed from where
    // the turn began, as a drag's moves are, and one undo step.
    void setOnce (int band, float db);

private:
    struct Gesture
    {
        int band;
        bool linked;
        ThresholdLink link;
    };
    struct Turn
    {
        int band;
        ThresholdLink link;
        ThresholdLink::Thresholds placed; // where its last move left every band
        juce::uint32 joinsUntil;
    };

    void beginFrom (int band, const ThresholdLink& link);
    ThresholdLink::Thresholds current() const;
    // Each band of the open gesture, the lead first.
    template <typename Action>
    void forEachMoved (Action&& action) const;

    juce::RangedAudioParameter* thresholds[kBands] {};
    juce::RangedAudioParameter& linkSwitch;
    std::optional<Gesture> open;
    std::optional<Turn> turn;

    JUCE_DECLARE_NON_COPYABLE (ThresholdGestures)
};
