// Feeds AllocationCounter from the C allocator as well. A plug-in built with its own static
// C++ library (as ours are) allocates through an operator new of its own, which the test
// binary's replacement never sees; that operator new still calls the shared C library's
// malloc (and its delete free), which the binary can stand in for. Linked only into suites
// that load built plug-ins: an allocation through the binary's own operator new then counts
// twice, and the tests ask for none.
#include "AllocationCounter.h"

#include <cerrno>
#include <cstddef>

extern "C"
{
void* __libc_malloc (std::size_t size);
void* __libc_calloc (std::size_t count, std::size_t size);
void* __libc_realloc (void* p, std::size_t size);
void* __libc_memalign (std::size_t alignment, std::size_t size);
void __libc_free (void* p);

void* malloc (std::size_t size) noexcept
{
    AllocationCounter::note();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    AllocationCounter::note();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size) noexcept
{
    AllocationCounter::note();
    return __libc_realloc (p, size);
}

// Where an aligned operator new (and JUCE's SIMD buffers) get their memory.
void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    AllocationCounter::note();
    return __libc_memalign (alignment, size);
}

void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    AllocationCounter::note();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    AllocationCounter::note();
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof (void*) != 0)
        return EINVAL;
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *result = p;
    return 0;
}

void free (void* p) noexcept
{
    if (p != nullptr)
        AllocationCounter::noteRelease();
    __libc_free (p);
}
}
