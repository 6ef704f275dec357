#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local long allocations = 0;
thread_local long freed = 0;

void* allocate (std::size_t size)
{
    AllocationCounter::note();
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    if (p != nullptr)
        AllocationCounter::noteRelease();
    std::free (p);
}
} // namespace

AllocationCounter::AllocationCounter()
{
    allocations = 0;
    freed = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter() { counting = false; }

long AllocationCounter::count() const { return allocations; }

long AllocationCounter::releases() const { return freed; }

void AllocationCounter::note() noexcept
{
    if (counting)
        ++allocations;
}

void AllocationCounter::noteRelease() noexcept
{
    if (counting)
        ++freed;
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
