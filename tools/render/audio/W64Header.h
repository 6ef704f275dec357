#pragma once

#include <cstddef>

// Sony Wave64 files whose format chunk is the extensible kind with 32-bit float samples:
// libsndfile (1.2) takes the container's format tag alone and reads such samples as
// 32-bit integers, loud noise for a quiet sound. This reads the header's own word.
namespace w64header
{
// Whether the bytes (the file's start) are a Wave64 header whose format chunk says
// extensible 32-bit IEEE float.
bool isExtensibleFloat (const char* bytes, std::size_t size) noexcept;
} // namespace w64header
