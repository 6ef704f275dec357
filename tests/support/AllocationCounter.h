#pragma once

#include <atomic>

// Counts heap allocations and releases made on the calling thread while a scope is alive;
// the test binary replaces the global operator new and delete to feed it (and, with
// MallocCounting.cpp, malloc and free).
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    long count() const;
    long releases() const;
    // An allocation, or a release of a block, on the calling thread; counted while a
    // counter is alive. Any thread.
    static void note() noexcept;
    static void noteRelease() noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;
};
