#include "CompareSlots.h"

namespace
{
constexpr const char* kActive = "active";
// The slots' presets: name, whether it is a user preset, whether the settings have
// changed since. A state without them names no preset.
constexpr const char* kPreset[] = { "preset", "heldPreset" };
constexpr const char* kPresetIsUser[] = { "presetIsUser", "heldPresetIsUser" };
constexpr const char* kPresetModified[] = { "presetModified", "heldPresetModified" };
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
    history.applyAsOneStep (before.held ? *before.held : current,
                            std::make_unique<Change> (*this, before,
                                                      Contents { slot, current, before.held ? before.heldOrigin : before.activeOrigin, before.activeOrigin }));
}

void CompareSlots::copy (Slot from)
{
    const auto before = read();
    if (from == before.active)
        history.performAsOneStep (std::make_unique<Change> (
            *this, before, Contents { before.active, ParameterSnapshot::capture (apvts), before.activeOrigin, before.activeOrigin }));
    else if (before.held)
        history.applyAsOneStep (*before.held, std::make_unique<Change> (*this, before, Contents { before.active, before.held, before.heldOrigin,
                                                                                                   before.heldOrigin }));
}

PresetOrigin CompareSlots::originOf (const juce::String& name, bool user, const ParameterSnapshot& settings) const
{
    return { name, user, settings.asHeldBy (apvts) };
}

void CompareSlots::loadPreset (const ParameterSnapshot& settings, const juce::String& name, bool user)
{
    auto after = read();
    const auto before = after;
    // A setting the preset does not name (one it was saved before) is at its default.
    const auto loaded = settings.completed (apvts);
    after.activeOrigin = originOf (name, user, loaded);
    history.applyAsOneStep (loaded, std::make_unique<Change> (*this, before, std::move (after)));
}

void CompareSlots::savedAsPreset (const juce::String& name)
{
    auto now = read();
    now.activeOrigin = originOf (name, true, ParameterSnapshot::capture (apvts));
    write (std::move (now));
}

void CompareSlots::forgetUserPreset (const juce::String& name)
{
    auto now = read();
    for (auto* origin : { &now.activeOrigin, &now.heldOrigin })
        if (origin->user && origin->name == name)
            *origin = {};
    write (std::move (now));
}

PresetOrigin CompareSlots::activeOrigin() const { return read().activeOrigin; }

bool CompareSlots::activeIsModified() const
{
    return read().activeOrigin.isModifiedBy (ParameterSnapshot::capture (apvts), apvts);
}

std::unique_ptr<juce::XmlElement> CompareSlots::toXml() const
{
    const auto now = read();
    const auto current = ParameterSnapshot::capture (apvts);
    const auto held = now.held ? *now.held : current;
    auto element = std::make_unique<juce::XmlElement> (kTag);
    element->setAttribute (kActive, now.active == Slot::a ? "A" : "B");
    const std::pair<const PresetOrigin*, const ParameterSnapshot*> slots[] = { { &now.activeOrigin, &current }, { &now.heldOrigin, &held } };
    for (size_t i = 0; i < 2; ++i)
    {
        const auto& [origin, settings] = slots[i];
        if (! origin->isNamed())
            continue;
        element->setAttribute (kPreset[i], origin->name);
        element->setAttribute (kPresetIsUser[i], origin->user);
        element->setAttribute (kPresetModified[i], origin->isModifiedBy (*settings, apvts));
    }
    held.addTo (*element);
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
        // A setting the held slot does not name (one it was saved before) is at its default.
        restored.held = ParameterSnapshot::fromXml (*element, apvts).completed (apvts);

        // An unchanged preset's settings are the slot's own, as loaded.
        const auto active = ParameterSnapshot::capture (apvts);
        const std::pair<PresetOrigin*, const ParameterSnapshot*> slots[] = { { &restored.activeOrigin, &active },
                                                                             { &restored.heldOrigin, &*restored.held } };
        for (size_t i = 0; i < 2; ++i)
        {
            const auto& [origin, settings] = slots[i];
            origin->name = element->getStringAttribute (kPreset[i]);
            origin->user = origin->isNamed() && element->getBoolAttribute (kPresetIsUser[i]);
            if (origin->isNamed() && ! element->getBoolAttribute (kPresetModified[i], true))
                origin->settings = *settings;
        }
    }
    write (std::move (restored));
}
