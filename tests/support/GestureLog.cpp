#include "GestureLog.h"

GestureLog::GestureLog (juce::AudioProcessor& p, int places) : processor (p), decimals (places)
{
    processor.addListener (this);
}

GestureLog::~GestureLog()
{
    processor.removeListener (this);
}

juce::RangedAudioParameter& GestureLog::parameter (int index) const
{
    return *dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
}

void GestureLog::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    auto& p = parameter (index);
    events.add ("set " + p.paramID + " " + juce::String (p.convertFrom0to1 (value), decimals));
}

void GestureLog::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    events.add ("begin " + parameter (index).paramID);
}

void GestureLog::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    events.add ("end " + parameter (index).paramID);
}
