#include "ThresholdGestures.h"

ThresholdGestures::ThresholdGestures (juce::AudioProcessorValueTreeState& apvts, ThresholdLink& thresholdLink)
    : link (thresholdLink)
{
    for (int b = 0; b < ThresholdLink::kBands; ++b)
    {
        thresholds[b] = apvts.getParameter (params::id (params::kThreshold, b));
        jassert (thresholds[b] != nullptr);
        thresholds[b]->addListener (this);
    }
}

ThresholdGestures::~ThresholdGestures()
{
    for (auto* threshold : thresholds)
        threshold->removeListener (this);
}

void ThresholdGestures::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    for (int b = 0; b < ThresholdLink::kBands; ++b)
    {
        if (thresholds[b]->getParameterIndex() != parameterIndex)
            continue;
        if (gestureIsStarting)
            link.gestureBegan (b);
        else
            link.gestureEnded (b);
    }
}
