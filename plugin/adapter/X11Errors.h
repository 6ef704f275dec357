#pragma once

// The window's X11 requests inside a host that may have no error handler of its own:
// Xlib's default one ends the process at the first error. A host without a toolkit on a
// bare X server has nothing interned but the predefined atoms, and a host may destroy
// its window before the plug-in's. Host's UI thread only.
namespace x11
{
// While one lives, X errors on JUCE's connection (the plug-in's own requests) are passed
// over, and those on any other connection go to the handler the host had. Nested ones
// share the outermost, which on leaving waits for the server to answer what was sent, so
// that every error of its requests arrives while it is in place, then puts the host's
// handler back (unless another has been installed since, which stays).
class ErrorTrap
{
public:
    ErrorTrap();
    ~ErrorTrap();
    ErrorTrap (const ErrorTrap&) = delete;
    ErrorTrap& operator= (const ErrorTrap&) = delete;

private:
    const bool active;
};

// Whether the host's window still exists. Asks the server, under a trap.
bool exists (void* window);

// Interns the window-manager atoms JUCE only looks up (never creates) when it opens its
// connection, which no one has interned on a bare server: JUCE would set a property
// named by atom 0. Does nothing once JUCE's connection is open.
void internAtomsBeforeJuceConnects();
} // namespace x11
