#pragma once

#include <atomic>

// The last kSize samples of the mono input, for the analyser. One thread writes; any may
// read at any time, with relaxed atomics: a reader may see part of a block, which the
// analyser's windowing tolerates.
class AnalyserRing
{
public:
    static constexpr int kSize = 8192;

    AnalyserRing() noexcept
    {
        for (auto& sample : ring)
            sample.store (0.0f, std::memory_order_relaxed);
    }

    // The writer's: a sample at any position (taken modulo kSize), then where the next
    // one goes.
    void store (int position, float sample) noexcept { ring[position & kMask].store (sample, std::memory_order_relaxed); }
    void setWritePosition (int position) noexcept { writePos.store (position & kMask, std::memory_order_relaxed); }

    // kSize samples, oldest at writePosition().
    const std::atomic<float>* samples() const noexcept { return ring; }
    int writePosition() const noexcept { return writePos.load (std::memory_order_relaxed); }

private:
    static constexpr int kMask = kSize - 1;
    static_assert ((kSize & kMask) == 0, "a power of two, so a position wraps with a mask");

    std::atomic<float> ring[kSize];
    std::atomic<int> writePos { 0 };
};
