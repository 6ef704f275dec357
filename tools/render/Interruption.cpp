/*
 * The handler only sets an atomic flag, as little else is allowed inside a signal, and the render
 * loop polls it.
 */
#include "Interruption.h"

#include <atomic>
#include <csignal>

namespace
{
std::atomic<bool> stopRequested { false };

extern "C" void onSignal (int) { stopRequested.store (true); }
} // namespace

void Interruption::install()
{
    std::signal (SIGINT, onSignal);
    std::signal (SIGTERM, onSignal);
}

// The flag carries no other data with it, so relaxed order is enough.
bool Interruption::requested() { return stopRequested.load (std::memory_order_relaxed); }
