#include "Interruption.h"

#include "StandardStreams.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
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
char epilogue[8192] {};
std::atomic<size_t> epilogueBytes { 0 };
struct sigaction before[NSIG] {};

constexpr char kMessage[] = "braidwell: interrupted; unfinished outputs were not written\n";
constexpr char kFaultMessage[] = "braidwell: stopped by a fault; unfinished outputs were not written\n";

// The signals whose default ends the process. A fault's handler must not wait, and must end
// the process by the same signal; SIGKILL and SIGSTOP cannot be caught.
constexpr int kFaults[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS };
constexpr int kStops[] = { SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                           SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, SIGPWR, SIGSTKFLT };

void say (const char* text, size_t bytes) noexcept
{
    while (bytes > 0)
    {
        const auto written = ::write (standardstreams::error(), text, bytes);
        if (written <= 0)
            return;
        text += written;
        bytes -= (size_t) written;
    }
}

// Async-signal-safe: unlink and write only.
void deleteTemporaries() noexcept
{
    for (auto& slot : slots)
        if (slot.state.load() == 2)
            ::unlink (slot.path);
}

[[noreturn]] void deleteTemporariesAndExit() noexcept
{
    deleteTemporaries();
    say (kMessage, sizeof (kMessage) - 1);
    say (epilogue, epilogueBytes.load());
    ::_exit (Interruption::kExitStatus);
}

extern "C" void onStopSignal (int signal)
{
    stopSignal.store (signal);
    if (deferring.load() == 0)
        deleteTemporariesAndExit();
}

extern "C" void onFault (int signal, siginfo_t* info, void*)
{
    deleteTemporaries();
    say (kFaultMessage, sizeof (kFaultMessage) - 1);
    // Whatever handled it before takes over. A fault the processor raised (si_code > 0)
    // comes back when the instruction runs again on return, with its own address for a
    // sanitizer to report; one that was sent is sent again.
    ::sigaction (signal, &before[signal], nullptr);
    if (info == nullptr || info->si_code <= 0)
        ::raise (signal);
}
} // namespace

void Interruption::install()
{
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset (&stop.sa_mask);
    const auto handle = [&stop] (int signal) {
        struct sigaction now {};
        // nohup's SIGHUP, or SIGINT for a job a script started in the background.
        if (::sigaction (signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
            ::sigaction (signal, &stop, nullptr);
    };
    for (const int signal : kStops)
        handle (signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        handle (signal);

    struct sigaction fault {};
    fault.sa_sigaction = onFault;
    fault.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset (&fault.sa_mask);
    for (const int signal : kFaults)
        ::sigaction (signal, &fault, &before[signal]);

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

void Interruption::setEpilogue (const std::string& lines) noexcept
{
    // A stop waits while this runs, so the handler never reads it half written.
    const auto bytes = std::min (lines.size(), sizeof (epilogue));
    std::memcpy (epilogue, lines.data(), bytes);
    epilogueBytes.store (bytes);
}

Interruption::Deferred::Deferred() noexcept { deferring.fetch_add (1); }

Interruption::Deferred::~Deferred()
{
    if (deferring.fetch_sub (1) == 1 && installed.load() && requested())
        deleteTemporariesAndExit();
}
