#include "Interruption.h"

#include "StandardStreams.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <initializer_list>
#include <cstring>
#include <unistd.h>

namespace
{
// Enough for every render of the largest batch, each with its extra outputs.
constexpr int kSlots = 1024;

struct Slot
{
    // 0 free, 1 being filled, 2 holds a path.
    std::atomic<int> state { 0 };
    char path[PATH_MAX] {};
};

Slot slots[kSlots];
std::atomic<int> deferring { 0 };
std::atomic<int> stopSignal { 0 };
std::atomic<bool> installed { false };

constexpr char kMessage[] = "braidwell: interrupted; unfinished outputs were not written\n";

// Async-signal-safe: unlink, write and _exit only.
[[noreturn]] void deleteTemporariesAndExit() noexcept
{
    for (auto& slot : slots)
        if (slot.state.load() == 2)
            ::unlink (slot.path);
    [[maybe_unused]] const auto written = ::write (standardstreams::error(), kMessage, sizeof (kMessage) - 1);
    ::_exit (Interruption::kExitStatus);
}

extern "C" void onStopSignal (int signal)
{
    stopSignal.store (signal);
    if (deferring.load() == 0)
        deleteTemporariesAndExit();
}
} // namespace

void Interruption::install()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset (&action.sa_mask);
    // Every signal whose default would end the process and that a handler may catch.
    for (const int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF })
        sigaction (signal, &action, nullptr);
    std::signal (SIGPIPE, SIG_IGN);
    // A file-size limit (ulimit -f) then fails the write with EFBIG, which is reported.
    std::signal (SIGXFSZ, SIG_IGN);
    installed.store (true);
}

bool Interruption::requested() noexcept { return stopSignal.load (std::memory_order_relaxed) != 0; }

int Interruption::track (const char* path) noexcept
{
    if (std::strlen (path) >= PATH_MAX)
        return -1;
    for (int i = 0; i < kSlots; ++i)
    {
        int expected = 0;
        if (slots[i].state.compare_exchange_strong (expected, 1))
        {
            std::strcpy (slots[i].path, path);
            slots[i].state.store (2);
            return i;
        }
    }
    return -1;
}

void Interruption::release (int ticket) noexcept
{
    if (ticket >= 0 && ticket < kSlots)
        slots[ticket].state.store (0);
}

Interruption::Deferred::Deferred() noexcept { deferring.fetch_add (1); }

Interruption::Deferred::~Deferred()
{
    if (deferring.fetch_sub (1) == 1 && installed.load() && requested())
        deleteTemporariesAndExit();
}
