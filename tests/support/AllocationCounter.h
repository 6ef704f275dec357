#pragma once

#include <atomic>

// Counts heap allocations made on the calling thread while a scope is alive; the test
// binary replaces the global operator new to feed it.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    long count() const;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;
};
