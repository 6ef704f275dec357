#include "ThresholdGestures.h"

#include "EditHistory.h"

ThresholdGestures::ThresholdGestures (juce::AudioProcessorValueTreeState& apvts)
    : linkSwitch (*apvts.getParameter (params::id (params::kLink)))
{
    for (int b = 0; b < kBands; ++b)
    {
        thresholds[b] = apvts.getParameter (params::id (params::kThreshold, b));
        jassert (thresholds[b] != nullptr);
    }
}

ThresholdLink::Thresholds ThresholdGestures::current() const
{
    ThresholdLink::Thresholds now;
    for (int b = 0; b < kBands; ++b)
        now[(size_t) b] = thresholds[b]->convertFrom0to1 (thresholds[b]->getValue());
    return now;
}

template <typename Action>
void ThresholdGestures::forEachMoved (Action&& action) const
{
    action (*thresholds[open->band], open->band);
    if (open->linked)
        for (int b = 0; b < kBands; ++b)
            if (b != open->band)
                action (*thresholds[b], b);
}

void ThresholdGestures::begin (int band)
{
    turn.reset();
    beginFrom (band, ThresholdLink (current()));
}

void ThresholdGestures::beginFrom (int band, const ThresholdLink& link)
{
    if (open.has_value())
        end();
    open = Gesture { band, params::isOn (linkSwitch.convertFrom0to1 (linkSwitch.getValue())), link };
    forEachMoved ([] (juce::RangedAudioParameter& threshold, int) { threshold.beginChangeGesture(); });
}

void ThresholdGestures::moveTo (float db)
{
    if (! open.has_value())
        return;
    const auto placed = open->link.withLeadAt (open->band, db);
    forEachMoved ([&placed] (juce::RangedAudioParameter& threshold, int b) {
        // A band held at the range's end stays where it is, unannounced.
        const float value = threshold.convertTo0to1 (placed[(size_t) b]);
        if (value != threshold.getValue())
            threshold.setValueNotifyingHost (value);
    });
}

void ThresholdGestures::end()
{
    if (! open.has_value())
        return;
    forEachMoved ([] (juce::RangedAudioParameter& threshold, int) { threshold.endChangeGesture(); });
    open.reset();
}

void ThresholdGestures::setOnce (int band, float db)
{
    const auto now = current();
    const auto time = juce::Time::getMillisecondCounter();
    const bool turning = turn.has_value() && turn->band == band && time < turn->joinsUntil && turn->placed == now;
    const auto link = turning ? turn->link : ThresholdLink (now);
    beginFrom (band, link);
    moveTo (db);
    end();
    turn = Turn { band, link, current(), time + EditHistory::kJoinMs };
}
