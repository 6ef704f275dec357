#include "StateFile.h"

#include "AtomicFileWriter.h"
#include "MultibandProcessor.h"
#include "SavedState.h"

#include <limits>

namespace
{
// The header JUCE's binary XML wrapper starts with.
constexpr juce::uint32 kStateMagic = 0x21324356;
constexpr size_t kHeaderBytes = 8;
} // namespace

std::optional<Failure> StateFile::load (const juce::File& file, MultibandProcessor& processor)
{
    if (! file.existsAsFile())
        return Failure::io (file, "no such state file");

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return Failure::io (file, "cannot read the state file");
    if (bytes.getSize() > (size_t) std::numeric_limits<int>::max())
        return Failure::io (file, "state file is too large");

    if (bytes.getSize() <= kHeaderBytes || juce::ByteOrder::littleEndianInt (bytes.getData()) != kStateMagic)
        return Failure::io (file, "not a saved plug-in state (wrong header)");

    if (! savedstate::read (processor.apvts, bytes.getData(), (int) bytes.getSize()))
        return Failure::io (file, "saved state is damaged or belongs to another plug-in");
    return std::nullopt;
}

std::optional<Failure> StateFile::save (const juce::File& file, MultibandProcessor& processor)
{
    juce::MemoryBlock bytes;
    processor.getStateInformation (bytes);
    return AtomicFileWriter::write (file, bytes);
}
