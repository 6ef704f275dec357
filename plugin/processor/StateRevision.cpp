#include "StateRevision.h"

#include "CompareSlots.h"
#include "ParameterTable.h"
#include "StrictNumber.h"

#include <cmath>
#include <iterator>

namespace staterevision
{
namespace
{
const juce::Identifier kParam ("PARAM"), kId ("id"), kValue ("value");

// Revision 1 is what the releases up to this one wrote, and knew the parameters they had.
constexpr params::Version kLastReleaseOfRevisionOne = params::kFirstRelease;

bool knownToRevisionOne (const params::Parameter& parameter) { return ! (kLastReleaseOfRevisionOne < parameter.since()); }

// Whether a held slot gives a parameter a value, as the slot is read
// (ParameterSnapshot::fromXml): a child without a value stands for the default, and one
// whose value is no finite number is passed over.
bool holds (const juce::XmlElement& slot, const juce::String& id)
{
    for (const auto* child : slot.getChildIterator())
        if (child->getStringAttribute (kId) == id && (! child->hasAttribute (kValue) || std::isfinite (child->getDoubleAttribute (kValue))))
            return true;
    return false;
}

// Revision 1 kept the instance's value for a parameter a state did not name, and its held
// slot took the active slot's. Naming them so, the state reads the same by the rules of
// revision 2. Parameters of later releases stay unnamed: revision 1 never knew them, and
// they take their defaults, as the sound the state was saved with had them.
void fromRevisionOne (juce::XmlElement& document, const juce::AudioProcessorValueTreeState& apvts)
{
    // Any child that names a parameter counts, whatever its tag, as a state is loaded.
    for (const auto& parameter : params::all())
        if (knownToRevisionOne (parameter) && document.getChildByAttribute (kId, parameter.id) == nullptr)
        {
            auto* child = document.createNewChildElement (kParam.toString());
            child->setAttribute (kId, parameter.id);
            child->setAttribute (kValue, apvts.getRawParameterValue (parameter.id)->load());
        }

    for (auto* slot : document.getChildWithTagNameIterator (CompareSlots::kTag))
    {
        if (slot->hasAttribute (kId))
            continue; // a parameter, not the slot
        for (const auto& parameter : params::all())
            if (knownToRevisionOne (parameter) && ! params::isListeningAid (parameter.id) && ! holds (*slot, parameter.id))
                if (const auto* active = document.getChildByAttribute (kId, parameter.id))
                    slot->addChildElement (new juce::XmlElement (*active));
    }
}

// kSteps[r - 1] brings revision r to r + 1.
using Step = void (*) (juce::XmlElement&, const juce::AudioProcessorValueTreeState&);
constexpr Step kSteps[] = { fromRevisionOne };
static_assert (std::size (kSteps) == kCurrent - 1, "one step from each earlier revision to the next");
} // namespace

int of (const juce::XmlElement& document)
{
    const auto number = document.hasAttribute (kAttribute) ? parseStrictNumber (document.getStringAttribute (kAttribute)) : std::nullopt;
    if (! number || *number < 1.0 || std::floor (*number) != *number)
        return 1;
    return *number > (double) kCurrent ? kCurrent + 1 : (int) *number;
}

void migrate (juce::XmlElement& document, const juce::AudioProcessorValueTreeState& apvts)
{
    const int written = of (document);
    for (int revision = written; revision < kCurrent; ++revision)
        kSteps[revision - 1](document, apvts);
    if (written < kCurrent)
        document.setAttribute (kAttribute, kCurrent);
}
} // namespace staterevision
