#include "ParameterIds.h"

namespace ids
{
juce::String numbered (const char* prefix, int number)
{
    return juce::String (prefix) + juce::String (number);
}

const juce::StringArray& all()
{
    static const juce::StringArray list = [] {
        juce::StringArray result { kBypass };
        for (int b = 1; b <= kNumBands; ++b)
            for (auto* prefix : { kThr, kAtt, kRel, kLvl, kByp, kSolo })
                result.add (numbered (prefix, b));
        for (int c = 1; c <= kNumCrossovers; ++c)
            result.add (numbered (kXo, c));
        result.addArray ({ kRatio, kLink, kAuto, kDry, kOut, kLevelAll });
        return result;
    }();
    return list;
}
} // namespace ids
