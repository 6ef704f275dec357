#include "StagedFileStream.h"

namespace
{
constexpr size_t kCollectBytes = 1 << 16;
}

StagedFileStream::StagedFileStream (StagedFile& file) : staged (file) { pending.reserve (kCollectBytes); }

StagedFileStream::~StagedFileStream() { flush(); }

bool StagedFileStream::write (const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    pending.insert (pending.end(), bytes, bytes + size);
    position += (juce::int64) size;
    if (pending.size() >= kCollectBytes)
        flush();
    return ! problem.has_value();
}

void StagedFileStream::flush()
{
    if (! pending.empty() && ! problem)
        problem = staged.write (pending.data(), pending.size());
    pending.clear();
}
