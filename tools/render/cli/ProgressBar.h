#pragma once

#include <ostream>
#include <string>

// A one-line bar redrawn in place. Inert unless enabled, so callers need not care
// whether anyone is watching.
class ProgressBar
{
public:
    ProgressBar (std::ostream& stream, bool enabled);
    ~ProgressBar();

    // Worth showing only to a person at a terminal, and only when there is a wait.
    static bool wanted (double seconds);

    // note follows the percentage, e.g. "3/10 files".
    void update (double fractionDone, const std::string& note = {});

private:
    std::ostream& out;
    bool enabled;
    int shownPercent = -1;
    std::string shownNote;
};
