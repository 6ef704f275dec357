#pragma once

#if defined(__SSE__) || defined(_M_X64)
 #include <xmmintrin.h>
#endif

// Flushes denormals to zero for its lifetime and restores the previous mode after, so
// long filter and envelope tails cost nothing extra.
class DenormalGuard
{
public:
#if defined(__SSE__) || defined(_M_X64)
    DenormalGuard() noexcept : saved (_mm_getcsr()) { _mm_setcsr (saved | kFlushToZero | kDenormalsAreZero); }
    ~DenormalGuard() { _mm_setcsr (saved); }

private:
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;
    unsigned saved;
#elif defined(__aarch64__)
    DenormalGuard() noexcept
    {
        asm volatile ("mrs %0, fpcr" : "=r"(saved));
        asm volatile ("msr fpcr, %0" : : "r"(saved | (1ull << 24)));
    }
    ~DenormalGuard() { asm volatile ("msr fpcr, %0" : : "r"(saved)); }

private:
    unsigned long long saved;
#endif

public:
    DenormalGuard (const DenormalGuard&) = delete;
    DenormalGuard& operator= (const DenormalGuard&) = delete;
};
