#pragma once

// Ctrl-C or a kill during a render: the render stops at its next block and unwinds, so
// the temporary files go and no partial output is left under any name.
class Interruption
{
public:
    // Catches SIGINT and SIGTERM. Call once, from main().
    static void install();
    static bool requested();
};
