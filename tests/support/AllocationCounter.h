#pragma once

#include <atomic>

// Counts heap allocations made on the calling thread while a scope is alive; the test
// binary replaces the global operator new to feed it (and, with MallocCounting.cpp, malloc).
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    long count() const;
    // An allocation on the calling thread; counted while a counter is alive. Any thread.
    static void note() noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;
};
