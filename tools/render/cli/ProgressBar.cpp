#include "ProgressBar.h"

#include <algorithm>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kWidth = 40;
constexpr double kLongFileSeconds = 20.0;
} // namespace

ProgressBar::ProgressBar (std::ostream& stream, bool isEnabled) : out (stream), enabled (isEnabled) {}

ProgressBar::~ProgressBar()
{
    // Clears the bar so the summary starts on a clean line.
    if (enabled && shownPercent >= 0)
        out << '\r' << std::string (kWidth + 10 + shownNote.size(), ' ') << '\r' << std::flush;
}

bool ProgressBar::wanted (double seconds)
{
    return seconds >= kLongFileSeconds && isatty (STDERR_FILENO) == 1;
}

void ProgressBar::update (double fractionDone, const std::string& note)
{
    if (! enabled)
        return;
    const int percent = (int) (std::clamp (fractionDone, 0.0, 1.0) * 100.0);
    if (percent == shownPercent && note == shownNote)
        return;
    shownPercent = percent;
    shownNote = note;
    const auto filled = (size_t) (percent * kWidth / 100);
    out << "\r[" << std::string (filled, '#') << std::string ((size_t) kWidth - filled, ' ') << "] " << percent << "%"
        << (note.empty() ? "" : "  " + note) << std::flush;
}
