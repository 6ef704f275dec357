#include "StateFile.h"

#include "BoundedRead.h"
#include "MultibandProcessor.h"
#include "NativePath.h"
#include "SavedState.h"

namespace
{
// The header JUCE's binary XML wrapper starts with.
constexpr juce::uint32 kStateMagic = 0x21324356;
constexpr size_t kHeaderBytes = 8;
} // namespace

std::optional<Failure> StateFile::load (const juce::File& file, MultibandProcessor& processor)
{
    juce::MemoryBlock bytes;
    if (const auto read = qf::boundedread::read (nativepath::reachable (file), kMaxFileBytes, bytes); read.failed())
        return Failure::io (file, read.getErrorMessage() == "no such file" ? juce::String ("no such state file") : read.getErrorMessage());

    if (bytes.getSize() <= kHeaderBytes || juce::ByteOrder::littleEndianInt (bytes.getData()) != kStateMagic)
        return Failure::io (file, "not a saved plug-in state (wrong header)");

    const auto size = (int) bytes.getSize();
    if (const auto bad = savedstate::findBadValue (processor.apvts, bytes.getData(), size); bad.isNotEmpty())
        return Failure::io (file, "saved state is damaged: " + bad);
    if (! savedstate::read (processor.apvts, bytes.getData(), size))
        return Failure::io (file, "saved state is damaged or belongs to another plug-in");
    return std::nullopt;
}

juce::MemoryBlock StateFile::encode (MultibandProcessor& processor)
{
    juce::MemoryBlock bytes;
    processor.getStateInformation (bytes);
    return bytes;
}
