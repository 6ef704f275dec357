#include "EditHistory.h"

namespace
{
// One parameter moving from one normalised value to another, with the gesture hosts
// need to record it as automation.
class ParameterChange : public juce::UndoableAction
{
public:
    ParameterChange (juce::AudioProcessorParameter& p, float from, float to) : parameter (p), before (from), after (to) {}

    bool perform() override { return moveTo (after); }
    bool undo() override { return moveTo (before); }

private:
    bool moveTo (float value)
    {
        if (parameter.getValue() != value)
        {
            parameter.beginChangeGesture();
            parameter.setValueNotifyingHost (value);
            parameter.endChangeGesture();
        }
        return true;
    }

    juce::AudioProcessorParameter& parameter;
    const float before, after;
};

class ScopedFlag
{
public:
    explicit ScopedFlag (bool& f) : flag (f) { flag = true; }
    ~ScopedFlag() { flag = false; }

private:
    bool& flag;
};
} // namespace

EditHistory::EditHistory (juce::AudioProcessorValueTreeState& state) : apvts (state)
{
    for (auto* parameter : apvts.processor.getParameters())
        parameter->addListener (this);
}

EditHistory::~EditHistory()
{
    cancelPendingUpdate();
    for (auto* parameter : apvts.processor.getParameters())
        parameter->removeListener (this);
}

void EditHistory::handleAsyncUpdate() { stepIsOpen = false; }

void EditHistory::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (replaying)
        return;
    auto* parameter = apvts.processor.getParameters()[parameterIndex];
    if (parameter == nullptr)
        return;

    if (gestureIsStarting)
    {
        valueAtGestureStart[parameterIndex] = parameter->getValue();
        return;
    }
    const auto start = valueAtGestureStart.find (parameterIndex);
    if (start == valueAtGestureStart.end())
        return;
    const float before = start->second;
    valueAtGestureStart.erase (start);
    if (before == parameter->getValue())
        return;

    const auto now = juce::Time::getMillisecondCounter();
    if (! stepIsOpen)
    {
        if (stepParameters.count (parameterIndex) == 0 || now >= joinableUntil)
        {
            manager.beginNewTransaction();
            stepParameters.clear();
        }
        stepIsOpen = true;
        triggerAsyncUpdate();
    }
    stepParameters.insert (parameterIndex);
    joinableUntil = now + kJoinMs;
    ScopedFlag flag (replaying);
    manager.perform (new ParameterChange (*parameter, before, parameter->getValue()));
}

void EditHistory::applyAsOneStep (const ParameterSnapshot& target, std::unique_ptr<juce::UndoableAction> alongside)
{
    manager.beginNewTransaction();
    stepIsOpen = false;
    stepParameters.clear();
    ScopedFlag flag (replaying);
    for (const auto& entry : target.entries)
    {
        if (auto* parameter = apvts.getParameter (entry.id))
        {
            const float before = parameter->getValue(), after = parameter->convertTo0to1 (entry.value);
            if (before != after)
                manager.perform (new ParameterChange (*parameter, before, after));
        }
    }
    if (alongside != nullptr)
        manager.perform (alongside.release());
    manager.beginNewTransaction();
}

void EditHistory::performAsOneStep (std::unique_ptr<juce::UndoableAction> action)
{
    applyAsOneStep ({}, std::move (action));
}

bool EditHistory::undo()
{
    if (! valueAtGestureStart.empty())
        return false;
    ScopedFlag flag (replaying);
    stepIsOpen = false;
    stepParameters.clear();
    return manager.undo();
}

bool EditHistory::redo()
{
    if (! valueAtGestureStart.empty())
        return false;
    ScopedFlag flag (replaying);
    stepIsOpen = false;
    stepParameters.clear();
    return manager.redo();
}
