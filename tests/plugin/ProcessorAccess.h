#pragma once

#include "MultibandProcessor.h"

#include <gtest/gtest.h>

// What the processor's tests do to a processor as a host does: read and set parameters in
// their own units, save a state and load one.
namespace processoraccess
{
inline float value (MultibandProcessor& p, const char* id) { return p.apvts.getRawParameterValue (id)->load(); }

inline void set (MultibandProcessor& p, const char* id, float v)
{
    auto* parameter = p.apvts.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (v));
}

inline juce::MemoryBlock savedState (MultibandProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// A saved state holding the given XML, as a host stores it.
inline juce::MemoryBlock stateOf (const juce::String& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
    return block;
}

inline void load (MultibandProcessor& p, const juce::MemoryBlock& block) { p.setStateInformation (block.getData(), (int) block.getSize()); }
} // namespace processoraccess
