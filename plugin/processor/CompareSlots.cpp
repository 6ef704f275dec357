#include "CompareSlots.h"

namespace
{
constexpr const char* kActive = "active";
} // namespace

// A change of the held slot and of which slot is active, for the undo history.
class CompareSlots::Change : public juce::UndoableAction
{
public:
    Change (CompareSlots& s, Contents from, Contents to) : slots (s), before (std::move (from)), after (std::move (to)) {}

    bool perform() override
    {
        slots.write (after);
        return true;
    }
    bool undo() override
    {
        slots.write (before);
        return true;
    }

private:
    CompareSlots& slots;
    const Contents before, after;
};

CompareSlots::CompareSlots (juce::AudioProcessorValueTreeState& state, EditHistory& editHistory)
    : apvts (state), history (editHistory)
{
}

CompareSlots::Contents CompareSlots::read() const
{
    const juce::ScopedLock scoped (lock);
    return contents;
}

void CompareSlots::write (Contents next)
{
    const juce::ScopedLock scoped (lock);
    contents = std::move (next);
}

CompareSlots::Slot CompareSlots::active() const { return read().active; }

ParameterSnapshot CompareSlots::held() const
{
    const auto now = read();
    return now.held ? *now.held : ParameterSnapshot::capture (apvts);
}

void CompareSlots::switchTo (Slot slot)
{
    const auto before = read();
    if (slot == before.active)
        return;
    const auto current = ParameterSnapshot::capture (apvts);
    history.applyAsOneStep (before.held ? *before.held : current, std::make_unique<Change> (*this, before, Contents { slot, current }));
}

void CompareSlots::copy (Slot from)
{
    const auto before = read();
    if (from == before.active)
        history.performAsOneStep (std::make_unique<Change> (*this, before, Contents { before.active, ParameterSnapshot::capture (apvts) }));
    else if (before.held)
        history.applyAsOneStep (*before.held);
}

std::unique_ptr<juce::XmlElement> CompareSlots::toXml() const
{
    auto element = std::make_unique<juce::XmlElement> (kTag);
    element->setAttribute (kActive, active() == Slot::a ? "A" : "B");
    held().addTo (*element);
    return element;
}

void CompareSlots::restore (const juce::XmlElement& document)
{
    // The slot element names no parameter; a child that does is a parameter whatever its tag.
    const juce::XmlElement* element = nullptr;
    for (const auto* child : document.getChildWithTagNameIterator (kTag))
        if (! child->hasAttribute ("id"))
            element = child;

    Contents restored;
    if (element != nullptr)
    {
        restored.active = element->getStringAttribute (kActive) == "B" ? Slot::b : Slot::a;
        // A parameter the held slot does not name (a newer parameter) takes the active value.
        auto held = ParameterSnapshot::capture (apvts);
        const auto saved = ParameterSnapshot::fromXml (*element, apvts);
        for (auto& entry : held.entries)
            if (const auto value = saved.find (entry.id))
                entry.value = *value;
        restored.held = std::move (held);
    }
    write (std::move (restored));
}
