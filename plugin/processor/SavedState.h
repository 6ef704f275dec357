#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in's saved state: a magic number, a length, one line of XML whose root is the
// parameter tree's type, with the revision of what its values mean (StateRevision.h), and
// one "PARAM" child per parameter, and a zero byte.
namespace savedstate
{
// The parameter tree's type and the XML root; loading ignores its letter case.
inline constexpr const char* kRootType = "QFMultiband";

// The most XML a state may hold: a genuine one holds a few kilobytes, and a host's parser
// would spend seconds and hundreds of megabytes on a state far past this.
inline constexpr size_t kMaxTextBytes = 1 << 20;

// Lists the parameters in registration order, as every saved state of a fresh instance
// does; JUCE itself files them by ID.
void initialise (juce::AudioProcessorValueTreeState& apvts);

// Writes the current parameter values at the current revision, and after them extra
// elements (the compare slot) that readers which know only "PARAM" children pass over.
// Any thread; takes the tree's own lock.
void write (juce::AudioProcessorValueTreeState& apvts, juce::MemoryBlock& destination,
            const juce::XmlElement* extra = nullptr);

// Writes a document as saved-state bytes at the current revision.
void write (const juce::XmlElement& document, juce::MemoryBlock& destination);

// The document inside saved-state bytes, with children that would load differently after
// the next save left out, at the revision it was written in (staterevision::migrate brings
// it to the current one for loading); null for data that is too short, too large,
// foreign, not XML within the bounds JUCE's parser survives (qf::xmlProblem) or of another
// root type. Any thread.
std::unique_ptr<juce::XmlElement> parse (const void* data, int sizeInBytes);

// Why one of the parameter values in saved-state bytes would not load as written (not a
// finite number, or outside its parameter's range), naming the parameter; empty when all
// would, and for data parse() refuses. For tools that must not guess, since loading itself
// passes over such a value or clamps it. Any thread.
juce::String findBadValue (const juce::AudioProcessorValueTreeState& apvts, const void* data, int sizeInBytes);

// Replaces the parameter values from a parsed document at the current revision, from its
// children that name parameters: a setting it does not name takes its default, a listening
// aid keeps its value. Its other children are not kept. Any thread.
void apply (juce::AudioProcessorValueTreeState& apvts, const juce::XmlElement& document);

// Replaces the parameter values from saved data of any revision. Data parse() refuses
// changes nothing; returns whether the data was accepted. Any thread.
bool read (juce::AudioProcessorValueTreeState& apvts, const void* data, int sizeInBytes);
} // namespace savedstate
