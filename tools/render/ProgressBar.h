#pragma once

#include <ostream>

// A one-line bar redrawn in place. Inert unless enabled, so callers need not care
// whether anyone is watching.
class ProgressBar
{
public:
    ProgressBar (std::ostream& stream, bool enabled);
    ~ProgressBar();

    // Worth showing only to a person at a terminal, and only when there is a wait.
    static bool wanted (double seconds);

    void update (double fractionDone);

private:
    std::ostream& out;
    bool enabled;
    int shownPercent = -1;
};
